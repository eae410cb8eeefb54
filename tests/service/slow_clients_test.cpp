// Clients that hold connections without finishing their requests cost the service a little memory,
// never the answers of other players.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "tests/app/temp_dir.h"
#include "tests/service/raw_socket.h"
#include "tests/service/service_process.h"
#include "tests/service/wire.h"

namespace {

using namespace std::chrono_literals;

// Content-Length must equal the body's 42 bytes. The pipelining test sends this text three times
// in a row, and a wrong length would shift where the next request starts.
const std::string kListRequest =
    "POST /cindertrack2/getraces.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
    "Content-Length: 42\r\n\r\nCarType=5&CurrentTrack=1&NumLaps=10&Page=1";

size_t count(const std::string& text, const std::string& piece) {
    size_t found = 0;
    // The search resumes one character after each hit, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++found;
    return found;
}

class SlowClientsTest : public testing::Test {
protected:
    void start(std::vector<std::string> options) {
        service_ = std::make_unique<ServiceProcess>("sqlite:" + (temp_.path() / "races.db").string(),
                                                    temp_.path() / "service.log", std::move(options));
    }
    void TearDown() override {
        if (HasFailure()) std::cerr << "service log in " << temp_.path() << '\n';
    }

    // Declared before service_, so it is destroyed after it: the folder with the database and log
    // outlives the process using them.
    TempDir temp_;
    std::unique_ptr<ServiceProcess> service_;
};

TEST_F(SlowClientsTest, IdleAndDrippingConnectionsDoNotHoldUpANormalPlayer) {
    // Far more stalled connections than worker threads.
    start({"--threads", "4", "--max-connections-per-address", "0", "--head-timeout", "1500"});
    std::vector<std::unique_ptr<RawSocket>> idle, dripping;
    for (int i = 0; i < 300; ++i) idle.push_back(std::make_unique<RawSocket>(service_->port()));
    for (int i = 0; i < 100; ++i) dripping.push_back(std::make_unique<RawSocket>(service_->port()));
    std::atomic<bool> stop{false};
    // From here until the join the test uses EXPECT only. A failing ASSERT would return early and
    // destroy a joinable thread, which ends the whole test program.
    std::thread drip([&] {
        // The last byte is never sent, so no dripping request can complete. The head alone is 130
        // bytes, about 13 s at one byte every 100 ms.
        for (size_t at = 0; !stop && at < kListRequest.size() - 1; ++at) {
            for (auto& client : dripping) client->send(kListRequest.substr(at, 1));
            std::this_thread::sleep_for(100ms);
        }
    });

    Wire player(service_->port());
    for (int request = 0; request < 20; ++request) {
        // Wire reports a missing answer as status 0, so a starved player fails the check below
        // instead of passing unnoticed.
        const WireAnswer answer = player.post("getraces.php", "CarType=5&CurrentTrack=1&NumLaps=10&Page=1");
        EXPECT_EQ(answer.status, 200) << "request " << request;
        EXPECT_EQ(answer.body, "NAN");
    }
    EXPECT_EQ(player.post("signup.php", "userid=0&game=User").status, 200);

    // A head still trickling in at its deadline is cut off; a quiet connection may stay a while.
    for (auto& client : dripping) EXPECT_TRUE(client->closedWithin(3s));
    // Without the flag the join would wait until the thread had dripped the rest of the request.
    stop = true;
    drip.join();
    size_t stillOpen = 0;
    // A zero wait only looks at the present state, so this loop adds no time for the 300 sockets.
    for (auto& client : idle) stillOpen += client->closedWithin(0ms) ? 0 : 1;
    EXPECT_EQ(stillOpen, idle.size());
}

TEST_F(SlowClientsTest, PipelinedRequestsAreAllAnswered) {
    start({});
    RawSocket client(service_->port());
    ASSERT_TRUE(client.send(kListRequest + kListRequest + kListRequest));
    const std::string answers = client.receive(2s);
    EXPECT_EQ(count(answers, "HTTP/1.1 200 OK"), 3u) << answers;
    // The blank line ties each NAN to the end of a head, so three status lines without their
    // bodies would not pass.
    EXPECT_EQ(count(answers, "\r\n\r\nNAN"), 3u);
}

TEST_F(SlowClientsTest, ConnectionsFromOneAddressAreCapped) {
    start({"--max-connections-per-address", "3"});
    std::vector<std::unique_ptr<RawSocket>> held;
    for (int i = 0; i < 3; ++i) held.push_back(std::make_unique<RawSocket>(service_->port()));
    std::this_thread::sleep_for(200ms);  // all three accepted
    RawSocket oneTooMany(service_->port());
    EXPECT_TRUE(oneTooMany.closedWithin(2s));
    // Destroying one held socket frees a place under the cap; the pause gives the service time to
    // notice before the player takes it.
    held.pop_back();
    std::this_thread::sleep_for(200ms);
    Wire player(service_->port());
    EXPECT_EQ(player.post("getraces.php", "CarType=5&CurrentTrack=1&NumLaps=10&Page=1").status, 200);
}

}  // namespace
