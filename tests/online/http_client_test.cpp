// The engine's asynchronous HTTP client: callbacks only inside poll(), in the order requests end.
#include "engine/http_client.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>

#include "tests/app/temp_dir.h"
#include "tests/online/fake_server.h"

namespace {

// Holds requests to /held until released, so the test decides which request ends first.
class Gate {
public:
    // The predicate makes the order of the two calls irrelevant: after open() this returns at
    // once, and a spurious wake-up goes back to sleep. The gate does not close again.
    void wait() {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [&] { return open_; });
    }
    void open() {
        {
            // The flag changes under the mutex so that a waiter cannot miss it between its check
            // and going to sleep. The lock is released before the notification, so the woken
            // thread need not wait for it.
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

class HttpClientTest : public testing::Test {
protected:
    // The body runs ahead of the members' destructors. A handler still blocked in wait() would
    // otherwise keep the server's destructor stuck on joining its thread.
    ~HttpClientTest() override { gate_.open(); }  // before the server stops

    // Declared ahead of the server because the /held handler uses it: it is there before the first
    // request and goes away after the server's thread has ended.
    Gate gate_;
    FakeServer server_{[this](httplib::Server& s) {
        s.Get("/held", [this](const httplib::Request&, httplib::Response& r) {
            gate_.wait();
            r.set_content("held", "text/plain");
        });
        s.Get("/quick", [](const httplib::Request&, httplib::Response& r) {
            r.set_header("X-Extra", "yes");
            r.set_content("quick", "text/plain");
        });
        s.Post("/echo", [](const httplib::Request& q, httplib::Response& r) {
            // Returns body, content type and token in one string, so a single comparison covers
            // the three.
            r.set_content(q.body + "|" + q.get_header_value("Content-Type") + "|" + q.get_header_value("X-Account-Token"),
                          "text/plain");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
            r.status = 404;
            r.set_content("gone", "text/plain");
        });
        s.Get("/icon.png", [](const httplib::Request&, httplib::Response& r) { r.set_content("PNGDATA", "image/png"); });
    }};
    engine::HttpClient http_;
};

TEST_F(HttpClientTest, CallbacksRunInsidePollInTheOrderRequestsEnd) {
    std::vector<std::string> ended;
    // Sent first but made to end last, so order of sending and order of ending differ.
    http_.get(server_.url() + "/held", [&](const engine::HttpResponse& r) { ended.push_back(r.body); });
    http_.get(server_.url() + "/quick", [&](const engine::HttpResponse& r) {
        ended.push_back(r.body);
        EXPECT_EQ(r.status, 200);
        // Sent as X-Extra: the lookup must ignore case, as HTTP header names do.
        EXPECT_EQ(r.header("x-EXTRA"), "yes");
        gate_.open();  // only now may the first request end
    });
    EXPECT_TRUE(ended.empty());  // nothing runs outside poll()
    ASSERT_TRUE(pollUntil(http_, [&] { return ended.size() == 2; }));
    EXPECT_EQ(ended, (std::vector<std::string>{"quick", "held"}));
    EXPECT_EQ(http_.pending(), 0u);
}

TEST_F(HttpClientTest, PostSendsTheFormBodyAndHeaders) {
    std::string echoed;
    http_.postForm(server_.url() + "/echo", "a=1&b=x%26y+z", [&](const engine::HttpResponse& r) { echoed = r.body; },
                   {{"X-Account-Token", "t0ken"}});
    ASSERT_TRUE(pollUntil(http_, [&] { return !echoed.empty(); }));
    // The body arrives byte for byte as given; had the client encoded it again, %26 would have
    // become %2526.
    EXPECT_EQ(echoed, "a=1&b=x%26y+z|application/x-www-form-urlencoded|t0ken");
}

TEST_F(HttpClientTest, FailuresComeBackAsErrorsOrStatuses) {
    engine::HttpResponse timedOut, refused, missing;
    int done = 0;
    engine::HttpRequest slow;
    // The gate stays shut for the whole test, so the 200 ms time-out is what ends this request.
    slow.url = server_.url() + "/held";
    slow.timeout = std::chrono::milliseconds(200);
    http_.send(slow, [&](const engine::HttpResponse& r) { timedOut = r, ++done; });
    http_.get("http://127.0.0.1:1/nothing", [&](const engine::HttpResponse& r) { refused = r, ++done; });
    http_.get(server_.url() + "/missing", [&](const engine::HttpResponse& r) { missing = r, ++done; });
    // The three may end in any order, so they are counted rather than awaited one by one.
    ASSERT_TRUE(pollUntil(http_, [&] { return done == 3; }));
    // Answered and successful are different questions: a time-out or a refused connection has no
    // answer and an error, while a 404 is an answer that is not a success.
    EXPECT_FALSE(timedOut.answered());
    EXPECT_EQ(timedOut.status, 0);
    EXPECT_FALSE(refused.answered());
    EXPECT_FALSE(refused.error.empty());
    EXPECT_TRUE(missing.answered());
    EXPECT_FALSE(missing.success());
    EXPECT_EQ(missing.status, 404);
}

TEST_F(HttpClientTest, CancelledRequestsNeverCallBack) {
    bool cancelledRan = false, otherRan = false;
    const auto held = http_.get(server_.url() + "/held", [&](const engine::HttpResponse&) { cancelledRan = true; });
    const auto quick = http_.get(server_.url() + "/quick", [&](const engine::HttpResponse&) { cancelledRan = true; });
    http_.get(server_.url() + "/quick", [&](const engine::HttpResponse&) { otherRan = true; });
    // Both are cancelled before the first poll, so even a reply that has already come in must not
    // be delivered.
    http_.cancel(held);
    http_.cancel(quick);
    // Lets the handler of the cancelled request finish on the server's side.
    gate_.open();
    // The third request gives the polling something to wait for; without it there would be no
    // moment at which to check that the others stayed silent.
    ASSERT_TRUE(pollUntil(http_, [&] { return otherRan; }));
    EXPECT_FALSE(cancelledRan);
    EXPECT_EQ(http_.pending(), 0u);
}

TEST_F(HttpClientTest, DownloadsLandInTheFileOnlyWhenComplete) {
    TempDir temp;
    engine::HttpResponse got, failed;
    int done = 0;
    http_.download(server_.url() + "/icon.png", temp.path() / "icon.png", [&](const engine::HttpResponse& r) { got = r, ++done; });
    http_.download(server_.url() + "/missing", temp.path() / "missing.png", [&](const engine::HttpResponse& r) { failed = r, ++done; });
    ASSERT_TRUE(pollUntil(http_, [&] { return done == 2; }));
    EXPECT_TRUE(got.success());
    std::ifstream icon(temp.path() / "icon.png");
    // Compares the whole file with what the server sent, not just its presence.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(icon), {}), "PNGDATA");
    EXPECT_FALSE(failed.success());
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "missing.png"));
    // Neither the target nor the partial file beside it may remain after a failure, or a later
    // look in the directory could take an error page for a picture.
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "missing.png.part"));
}

}  // namespace
