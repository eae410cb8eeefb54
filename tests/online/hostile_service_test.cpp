// A race service that answers too much, too slowly or with what no service of ours would send:
// every such answer is a network error, cut off while it arrives, and nothing of it is kept.
#include <gtest/gtest.h>

#include <atomic>

#include "network/race_service_client.h"
#include "tests/online/fake_server.h"
#include "tests/online/online_fixture.h"

namespace {

using namespace network;

// A well-formed entry of 32 characters, so that a list made of it is not refused for its fields.
const std::string kEntry = "7,3,95.07,x,9,r.txt,1,Ann,1,3,42";

// Adds whole pieces until the text has at least `bytes` bytes, so it may run over by up to one
// piece less a byte. The piece must not be empty, or the loop would not end.
std::string repeated(const std::string& piece, size_t bytes) {
    std::string text;
    text.reserve(bytes + piece.size());
    while (text.size() < bytes) text += piece;
    return text;
}

// Sends `body` in small chunks with no length announced, so only the running count can stop it.
void sendUnannounced(httplib::Response& response, std::shared_ptr<const std::string> body) {
    // The provider is called after the handler has returned, so it holds its own share of the
    // body, which stays alive even if the test sets another one.
    response.set_chunked_content_provider("text/plain", [body](size_t offset, httplib::DataSink& sink) {
        if (offset >= body->size()) {
            sink.done();
            return true;
        }
        // The offset counts the bytes sent so far; each call sends 64 KiB or whatever is left.
        return sink.write(body->data() + offset, std::min<size_t>(64 * 1024, body->size() - offset));
    });
}

// The tests set the bodies and then make a request; the server's thread reads them while it
// answers. A body must therefore be in place before its request starts, and must not be changed
// while one is open.
class HostileService : public testing::Test {
protected:
    // What signup.php answers, with a well-formed token.
    std::string signupAnswer;
    std::shared_ptr<const std::string> raceList, recording;
    // The server's thread counts up while the test may read, hence the atomic. These members stand
    // before the server so that they exist before its thread starts and are destroyed only after
    // it has been joined.
    std::atomic<int> dripped{0};

    FakeServer server{[this](httplib::Server& s) {
        s.Post("/cindertrack2/signup.php", [this](const httplib::Request&, httplib::Response& r) {
            r.set_header("X-Account-Token", "0123456789abcdef0123456789abcdef");
            r.set_content(signupAnswer, "text/plain");
        });
        // Sent as it is, not compressed, so that its length is announced as it stands.
        s.Post("/cindertrack2/getraces.php", [this](const httplib::Request&, httplib::Response& r) {
            r.set_content(*raceList, "application/octet-stream");
        });
        s.Post("/cindertrack2/searchraces.php", [this](const httplib::Request&, httplib::Response& r) {
            sendUnannounced(r, raceList);
        });
        s.Get("/cindertrack2/download.php", [this](const httplib::Request&, httplib::Response& r) {
            sendUnannounced(r, recording);
        });
        s.Get("/cindertrack2/gamelist.txt", [](const httplib::Request&, httplib::Response& r) {
            // One header line of 1 MiB.
            r.set_header("X-Filler", std::string(1 << 20, 'h'));
            r.set_content("0", "text/plain");
        });
        s.Post("/cindertrack2/updatename.php", [](const httplib::Request&, httplib::Response& r) {
            // The body is the "0" of an accepted rename, so only the 200 KiB of headers can make
            // this answer fail.
            r.set_header("X-Filler", std::string(200 * 1024, 'h'));
            r.set_content("0", "text/plain");
        });
        // One byte every 50 ms, for at most 10 s.
        s.Post("/cindertrack2/create.php", [this](const httplib::Request&, httplib::Response& r) {
            r.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                if (++dripped > 200) {
                    sink.done();
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                // A run of sevens would be a valid race id, so an answer that was cut short must
                // not be taken for a finished one.
                return sink.write("7", 1);
            });
        });
    }};
    engine::HttpClient http;
    // The address ends in a slash, and requests must still arrive at the routes above, so the
    // client may not double it.
    RaceServiceClient client{http, server.url() + "/"};

    // Turns a call with a callback into one that returns its outcome: `start` gets the callback,
    // and polling goes on until it has been called. T cannot be deduced from the arguments, so
    // each caller names it.
    template <class T, class Start>
    Outcome<T> await(Start start) {
        std::optional<Outcome<T>> outcome;
        start([&](const Outcome<T>& o) { outcome = o; });
        EXPECT_TRUE(pollUntil(http, [&] { return outcome.has_value(); }));
        // Without an answer the test has already failed above; this outcome only lets the caller
        // go on and read its fields.
        return outcome.value_or(Outcome<T>{std::nullopt, "no answer"});
    }
};

}  // namespace

TEST_F(HostileService, HugeAnswersAreCutOffAsTheyArrive) {
    // The 33-byte piece is repeated 317,751 times, just over 10 MiB.
    raceList = std::make_shared<const std::string>(repeated(kEntry + "/", 10 << 20));
    recording = std::make_shared<const std::string>(std::string(16 << 20, ','));

    const auto announced = await<RaceList>([&](auto done) { client.getRaces(kAllClasses, 3, 1, done); });
    EXPECT_FALSE(announced.ok());
    // The text of the error matters: a list this long would be refused by the parser too, and ok()
    // alone could not tell that from being cut off.
    EXPECT_NE(announced.error.find("larger than allowed"), std::string::npos) << announced.error;
    // The same list as before, but with no length announced, so the limit must be found by
    // counting what arrives.
    const auto unannounced = await<RaceList>([&](auto done) { client.searchRaces("Ann", 1, SearchForm::NewSearch, done); });
    EXPECT_FALSE(unannounced.ok());
    EXPECT_NE(unannounced.error.find("larger than allowed"), std::string::npos) << unannounced.error;
    const auto download = await<std::vector<std::string>>([&](auto done) { client.download("7", done); });
    EXPECT_FALSE(download.ok());
    EXPECT_NE(download.error.find("larger than allowed"), std::string::npos) << download.error;
    const auto headers = await<RenameResult>([&](auto done) { client.updateName(7, "t", "Ann", done); });
    EXPECT_FALSE(headers.ok()) << "200 KiB of headers";
}

TEST_F(HostileService, RefusalsNameWhatWasWrongWithTheAnswer) {
    std::optional<engine::HttpResponse> answer;
    // Asks through the HTTP client itself, because the check is on the error in the raw response.
    http.get(server.url() + "/cindertrack2/gamelist.txt", [&](const engine::HttpResponse& r) { answer = r; });
    ASSERT_TRUE(pollUntil(http, [&] { return answer.has_value(); }));
    EXPECT_NE(answer->error.find("header line larger than allowed"), std::string::npos) << answer->error;

    raceList = std::make_shared<const std::string>(repeated(kEntry + "/", 10 << 20));
    const auto announced = await<RaceList>([&](auto done) { client.getRaces(kAllClasses, 3, 1, done); });
    // The announced length alone is enough to refuse the answer.
    EXPECT_NE(announced.error.find("announced a body of"), std::string::npos) << announced.error;
}

TEST_F(HostileService, AnswersJustInsideTheirCapsStillCount) {
    raceList = std::make_shared<const std::string>(kEntry + "/" + kEntry);
    // The piece has 11 bytes, so the text overshoots by at most 10 and ends at least 6 bytes below
    // the limit.
    recording = std::make_shared<const std::string>(repeated("3.46,0,-90,", kLongestRecording - 16));
    EXPECT_TRUE((await<RaceList>([&](auto done) { client.getRaces(kAllClasses, 3, 1, done); }).ok()));
    const auto download = await<std::vector<std::string>>([&](auto done) { client.download("7", done); });
    EXPECT_TRUE(download.ok()) << download.error;
}

TEST_F(HostileService, SignupAnswersTheGameCannotKeepAreNetworkErrors) {
    struct Case {
        const char* what;
        std::string body;
    };
    // The 18- and 19-digit ids would both fit a signed 64-bit integer, so the limit on ids is
    // tighter than the type. Names that break a rule are refused, not cleaned as a typed name is.
    // The name with a NUL needs its length of 7 given, since the string would otherwise end at the
    // NUL.
    const std::vector<Case> cases = {
        {"an 18-digit id", "123456789012345678,Ann"},
        {"a 19-digit id", "1234567890123456789,Ann"},
        {"an id of 0", "0,Ann"},
        {"a negative id", "-5,Ann"},
        {"a 10 MB name", "57," + std::string(10 << 20, 'a')},
        {"a 65-byte name", "57," + std::string(65, 'a')},
        {"a NUL in the name", std::string("57,An\0n", 7)},
        {"an ESC in the name", "57,Ann\x1b[2J"},
        {"a CR LF in the name", "57,Ann\r\nX-Evil: 1"},
        {"a slash in the name", "57,A/nn"},
        {"a name that is not UTF-8", "57,Ann\xff"},
        {"a name turning the writing direction", "57,\u202eAnn"},
        {"a name with an invisible character", "57,An\u200bn"},
        {"a name ending in a space", "57,Ann "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        signupAnswer = c.body;
        const auto outcome = await<SignupResult>([&](auto done) { client.signup(0, done); });
        EXPECT_FALSE(outcome.ok());
    }
    // The other side of the limits: a 16-digit id and a name with a letter outside ASCII are kept
    // unchanged.
    signupAnswer = "9000000000000000,Ann Ö";
    const auto largest = await<SignupResult>([&](auto done) { client.signup(0, done); });
    ASSERT_TRUE(largest.ok()) << largest.error;
    EXPECT_EQ(largest.value->userId, 9'000'000'000'000'000);
    EXPECT_EQ(largest.value->name, "Ann Ö");
}

TEST_F(HostileService, ASlowDripEndsAtTheTimeOut) {
    // A byte comes every 50 ms, so the connection is never silent for long; the time-out has to
    // cover the whole request, not the gap between bytes.
    http.setDefaultTimeout(std::chrono::milliseconds(500));
    const auto published =
        await<Published>([&](auto done) { client.publish(PublishRequest{"1,2,/", 57, "t", 3, 9, 95.0, 1, 3, 42}, done); });
    EXPECT_FALSE(published.ok());
    // About 10 bytes fit into 500 ms. The bound of 100, some 5 s of dripping, leaves room for a
    // slow machine and is still half of the full drip.
    EXPECT_LT(dripped.load(), 100) << "the game stopped listening long before the drip ended";
}

// The same answers through the sign-up screen: an alert, and the box keeps no account.
using HostileSignup = OnlineFixture;

TEST_F(HostileSignup, AnAccountTheGameCannotKeepIsANetworkErrorAndNothingIsStored) {
    const std::vector<std::string> answers = {"123456789012345678,Ann", "57,Ann\x1b]0;x\x07", "57," + std::string(300, 'a')};
    ScriptedService service;
    // One answer is scripted for each round of the loop below, in the same order.
    for (const std::string& body : answers) service.answer("signup.php", body);
    pointAt(service.url());
    standIn({"menu"});
    for (const std::string& body : answers) {
        // Cut to 30 characters to keep the 300-letter name out of the messages.
        SCOPED_TRACE(body.substr(0, 30));
        open("signup");
        ASSERT_TRUE(waitForAnswer());
        EXPECT_EQ(alertTitle(), "Network Error");
        // These are the values of a box without an account, checked in every round, so not even a
        // valid part of the answer, such as the id 57, may be stored.
        EXPECT_EQ(box("UserID"), "0");
        EXPECT_EQ(box("UserName"), "");
        EXPECT_EQ(box("AccountToken"), "(none)");
        answerAlert(1);
        ASSERT_TRUE(reach("menu"));
    }
}
