// Requests no game would send: each is refused with a 4xx answer and changes nothing stored.
#include <gtest/gtest.h>

#include "tests/service/raw_socket.h"
#include "tests/service/service_fixture.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Joins the fields as name=value with & between them, so {userid, 0}, {game, User} gives
// userid=0&game=User. Values go in exactly as they are: the caller encodes them, which also lets a
// test send a broken escape on purpose.
std::string bodyOf(const Fields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) body += (body.empty() ? "" : "&") + name + "=" + value;
    return body;
}

// Two accounts with one race each, and a picture of what the service shows, taken before the test
// sends its requests. A test that expects only refusals ends with expectNothingChanged(), which
// compares against that picture.
class HostileTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // A skip in the base SetUp only leaves the base function, so without this check the
        // sign-ups below would run in a test that was already skipped.
        if (IsSkipped()) return;
        a_ = signup();
        // This must stay the last sign-up before the requests: expectNothingChanged() works out
        // the next free id from it.
        b_ = signup();
        wire_->post("updatename.php", "userid=" + std::to_string(a_.id) + "&game=User&username=Speedy%20Joe", a_.token);
        raceA_ = publish(a_, 3);
        raceB_ = publish(b_, 7);
        // Taken last, after the rename and both races; taken any earlier, the setup itself would
        // count as a change.
        before_ = snapshot();
    }

    // Everything the service would show of what it stores.
    std::string snapshot() {
        // Only bodies are joined, not statuses. The result can be compared between calls as long
        // as nothing stored has changed.
        std::string all;
        // All ten tracks are listed, not just 3 and 7, because some refused requests name another
        // track: a race wrongly stored on track 4 would show up here.
        for (int track = 1; track <= 10; ++track) all += getRaces(5, track, 1).body + "\n";
        // Searching by the current names catches renames: if a_ were renamed, this search would no
        // longer find its race.
        all += wire_->post("searchraces.php", "UserName=Speedy%20Joe&Page=1&refresh=true").body + "\n";
        all += wire_->post("searchraces.php", "UserName=" + b_.name + "&Page=1&refresh=true").body + "\n";
        // The lists do not cover the recordings themselves, so both are downloaded as well.
        for (long long race : {raceA_, raceB_})
            all += wire_->get("/cindertrack2/download.php?RaceID=" + std::to_string(race)).body + "\n";
        return all;
    }

    // Nothing changed, and no account was made: the next one gets the next id.
    void expectNothingChanged() {
        EXPECT_TRUE(service_->running());
        EXPECT_EQ(snapshot(), before_);
        // This sign-up makes an account itself, so the function can be called only once in a test:
        // a second call would get b_.id + 2. With b_ as account 2, for example, the next must be
        // 3; a refused request that had made an account would push it to 4.
        EXPECT_EQ(signup().id, b_.id + 1);
    }

    // One request with its fields kept apart, so that a test can swap a single value. needsToken
    // tells the test whether to send the token of a_ with it.
    struct Endpoint {
        std::string name;
        Fields fields;
        bool needsToken;
    };
    // The starting point for requests with one bad field: everything else in them stays as it is
    // here, so a refusal can be put down to the changed field. The create.php entry must keep
    // index 4, since the malformed-request test picks it by that number.
    std::vector<Endpoint> validRequests() const {
        return {
            {"signup.php", {{"userid", "0"}, {"game", "User"}}, false},
            {"updatename.php", {{"userid", std::to_string(a_.id)}, {"game", "User"}, {"username", "New"}}, true},
            {"getraces.php", {{"CarType", "5"}, {"CurrentTrack", "3"}, {"NumLaps", "10"}, {"Page", "1"}}, false},
            {"searchraces.php", {{"UserName", "Speedy%20Joe"}, {"NumLaps", "10"}, {"Page", "1"}, {"refresh", "true"}}, false},
            {"create.php",
             {{"image_file", encode(race::publishableRun(3, 1).recording)}, {"image_filename", "data.txt"}, {"game", "Race"},
              {"userid", std::to_string(a_.id)}, {"track", "3"}, {"numlaps", "10"}, {"kart", "12"}, {"timer", race::publishableRun(3, 1).timer},
              {"startside", "2"}, {"cartype", "1"}, {"carnumber", "7"}},
             true},
        };
    }

    // a_ is the account the requests act for; b_ supplies the token that is real but belongs to
    // someone else.
    Account a_, b_;
    long long raceA_ = 0, raceB_ = 0;
    std::string before_;
};

// Puts each of the 4 texts into each field of the 5 requests, one field at a time: 2 + 3 + 4 + 4 +
// 11 = 24 fields, so 96 requests. Each text holds a single or double quote, unlike the one
// QuoteFreeSqlIsJustText gets accepted as a name.
TEST_P(HostileTest, SqlInjectionInAnyFieldIsRefused) {
    const std::vector<std::string> injections = {
        "' OR '1'='1",
        "1'; DROP TABLE races; --",
        "\" OR \"\"=\"",
        "x') UNION SELECT token_hash, 1 FROM accounts --",
    };
    for (const auto& endpoint : validRequests()) {
        for (size_t field = 0; field < endpoint.fields.size(); ++field) {
            for (const auto& injection : injections) {
                Fields fields = endpoint.fields;
                // Encoded so that the spaces, quotes and equals signs arrive as the value of this
                // one field and do not disturb the rest of the body.
                fields[field].second = formEncode(injection);
                const WireAnswer answer = wire_->post(endpoint.name, bodyOf(fields), endpoint.needsToken ? a_.token : "");
                // The exact code may differ from field to field, so any 4xx will do. A 5xx would
                // mean the text got far enough to make the service fail, and a status of 0, no
                // answer, fails here too.
                EXPECT_GE(answer.status, 400) << endpoint.name << " " << fields[field].first << "=" << injection;
                EXPECT_LT(answer.status, 500) << endpoint.name << " " << fields[field].first << "=" << injection;
            }
        }
    }
    // The two ways in that are not body fields: the query of a download and the token. The token
    // is sent without form encoding, and the request around it is well formed, so 403 rather than
    // 400 shows that the token was what was refused.
    for (const auto& injection : injections) {
        EXPECT_EQ(wire_->get("/cindertrack2/download.php?RaceID=" + formEncode(injection)).status, 400) << injection;
        const WireAnswer answer = wire_->post("updatename.php", "userid=" + std::to_string(a_.id) + "&game=User&username=x",
                                              injection);
        EXPECT_EQ(answer.status, 403) << "token " << injection;
    }
    expectNothingChanged();
}

TEST_P(HostileTest, MalformedOversizedAndUnauthorisedRequestsAreRefused) {
    const std::string a = std::to_string(a_.id);
    const std::string valid = bodyOf(validRequests()[4].fields);
    // The create.php body with one field replaced. The value is not encoded here, so cases pass it
    // ready for the wire, such as ..%2F for a path.
    auto create = [&](const std::string& field, const std::string& value) {
        Fields fields = validRequests()[4].fields;
        for (auto& [name, old] : fields)
            if (name == field) old = value;
        return bodyOf(fields);
    };
    // A status of 0 stands for no answer at all.
    struct Case {
        std::string what, endpoint, body, token;
        int status;
    };
    const std::string ownToken = a_.token, otherToken = b_.token, made = std::string(64, 'a');
    // Two seconds under the run's own time: a run of 50 s would be claimed as 48. It is written by
    // the same helper as a normal time so that its form is not the reason for the refusal, hence
    // 422 and not 400.
    const std::string fasterTime = race::raceTimeText(std::stod(race::publishableRun(3, 1).timer) - 2);
    // 413 is for size, 400 for a malformed or out-of-range field, 422 for well-formed fields the
    // recording does not bear out, and 403 for a wrong token. The too-large recording is 262,145
    // bytes, one over 256 KiB, yet about 350,000 characters in Base64, well short of the 600,000
    // of the oversized create, so it tests a limit of its own. A missing token outranks the rest:
    // bodies that get 413, 422 or 400 with a token get no answer without one.
    const std::vector<Case> cases = {
        {"oversized sign-up", "signup.php", "userid=0&game=User&pad=" + std::string(5000, 'x'), "", 413},
        {"oversized list", "getraces.php", std::string(10000, 'a'), "", 413},
        {"oversized create", "create.php", create("image_file", std::string(600000, 'A')), ownToken, 413},
        {"recording too large", "create.php", create("image_file", encode(std::string(256 * 1024, '1') + "/")), ownToken, 413},
        {"Base64 of wrong length", "create.php", create("image_file", "abc"), ownToken, 400},
        {"Base64 fill inside", "create.php", create("image_file", "ab=c"), ownToken, 400},
        {"Base64 with a line break", "create.php", create("image_file", "MSwy%0ALC8%3D"), ownToken, 400},
        {"Base64 fill bits set", "create.php", create("image_file", "MR=="), ownToken, 400},
        {"Base64 of binary bytes", "create.php", create("image_file", encode(std::string("\x00\x01\xff/", 4))), ownToken, 400},
        {"empty recording", "create.php", create("image_file", ""), ownToken, 400},
        {"path in image_filename", "create.php", create("image_filename", "..%2F..%2Fetc%2Fpasswd"), ownToken, 400},
        {"absolute image_filename", "create.php", create("image_filename", "%2Ftmp%2Fdata.txt"), ownToken, 400},
        {"path in a name", "updatename.php", "userid=" + a + "&game=User&username=..%2F..%2Fetc", ownToken, 400},
        {"control character in a name", "updatename.php", "userid=" + a + "&game=User&username=a%0Ab", ownToken, 400},
        {"broken UTF-8 in a name", "updatename.php", "userid=" + a + "&game=User&username=%C3%28", ownToken, 400},
        {"name too long", "updatename.php", "userid=" + a + "&game=User&username=" + std::string(65, 'n'), ownToken, 400},
        {"track 11", "create.php", create("track", "11"), ownToken, 400},
        {"track -1", "create.php", create("track", "-1"), ownToken, 400},
        {"kart 13", "create.php", create("kart", "13"), ownToken, 400},
        {"start side 3", "create.php", create("startside", "3"), ownToken, 400},
        {"car class 5", "create.php", create("cartype", "5"), ownToken, 400},
        {"race number 100", "create.php", create("carnumber", "100"), ownToken, 400},
        {"race over 300 s", "create.php", create("timer", "300.01"), ownToken, 400},
        {"time in exponent form", "create.php", create("timer", "1e2"), ownToken, 400},
        {"time not a number", "create.php", create("timer", "nan"), ownToken, 400},
        {"a recording of five points and no race", "create.php", create("image_file", encode("5,0,-90,3,/")), ownToken, 422},
        {"a real run published on another track", "create.php", create("track", "4"), ownToken, 422},
        {"a real run claimed 2 s faster", "create.php", create("timer", fasterTime), ownToken, 422},
        {"page 0", "getraces.php", "CarType=5&CurrentTrack=3&NumLaps=10&Page=0", "", 400},
        {"huge page", "getraces.php", "CarType=5&CurrentTrack=3&NumLaps=10&Page=99999999999999999999", "", 400},
        {"class filter 6", "getraces.php", "CarType=6&CurrentTrack=3&NumLaps=10&Page=1", "", 400},
        {"field twice", "getraces.php", "CarType=5&CarType=1&CurrentTrack=3&NumLaps=10&Page=1", "", 400},
        {"field missing", "getraces.php", "CarType=5&CurrentTrack=3&NumLaps=10", "", 400},
        {"broken escape", "searchraces.php", "UserName=%zz&Page=1&refresh=true", "", 400},
        // A client without a token gets no answer at all: it could not tell a refusal from success.
        {"rename without token", "updatename.php", "userid=" + a + "&game=User&username=Thief", "", 0},
        {"rename with another account's token", "updatename.php", "userid=" + a + "&game=User&username=Thief", otherToken, 403},
        {"rename with a made-up token", "updatename.php", "userid=" + a + "&game=User&username=Thief", made, 403},
        {"rename of a missing account", "updatename.php", "userid=999999&game=User&username=Thief", ownToken, 403},
        {"create without token", "create.php", valid, "", 0},
        {"oversized create without token", "create.php", create("image_file", std::string(600000, 'A')), "", 0},
        {"a refused recording without token", "create.php", create("track", "4"), "", 0},
        {"a bad field without token", "create.php", create("kart", "13"), "", 0},
        {"a refused name without token", "updatename.php", "userid=" + a + "&game=User&username=Alice%E2%80%8B", "", 0},
        {"create with another account's token", "create.php", valid, otherToken, 403},
        {"create with a made-up token", "create.php", valid, made, 403},
    };
    for (const auto& c : cases) {
        const WireAnswer answer = wire_->post(c.endpoint, c.body, c.token);
        EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.body;
        // Checked in both directions: a refusal must come with some text, and a request that gets
        // no answer must not leave any.
        EXPECT_EQ(answer.body.empty(), c.status == 0) << c.what;
    }
    // Paths that climb out of a directory, plain or escaped, a RaceID that is missing or given
    // twice, and a GET of an endpoint that takes POST. The reasons differ, so only the 4xx range
    // is checked.
    for (const std::string path : {"/cindertrack2/download.php?RaceID=..%2F1", "/cindertrack2/download.php?RaceID=1%2F..%2F2",
                                   "/cindertrack2/download.php?RaceID=1&RaceID=2", "/cindertrack2/download.php",
                                   "/cindertrack2/../etc/passwd", "/moregames/icons/..%2F..%2Fetc%2Fpasswd",
                                   "/cindertrack2/create.php"}) {
        const WireAnswer answer = wire_->get(path);
        EXPECT_GE(answer.status, 400) << path;
        EXPECT_LT(answer.status, 500) << path;
    }
    expectNothingChanged();
}

// Requests that Beast's parser itself refuses, or would throw on, get an answer each, and the
// service goes on serving.
TEST_P(HostileTest, RequestsTooLargeOrOfAnotherMethodAreAnsweredAndTheServiceGoesOn) {
    // A complete sign-up in one chunk, whose size 12 is hexadecimal for the 18 bytes of
    // userid=0&game=User, followed by the end chunk and one trailer field. The sign-up itself is
    // valid, so a service that acted on it before reading the trailer would make an account, and
    // expectNothingChanged() would fail.
    auto chunkedWithTrailer = [](size_t fieldSize) {
        return "POST /cindertrack2/signup.php HTTP/1.1\r\nHost: test\r\nTransfer-Encoding: chunked\r\n\r\n"
               "12\r\nuserid=0&game=User\r\n0\r\nX-Padding: " + std::string(fieldSize, 'p') + "\r\n\r\n";
    };
    struct Case {
        std::string what, request;
        int status;
        // The method the Allow header must name; empty where the header is not checked.
        std::string allow;
    };
    const std::vector<Case> cases = {
        {"trailer field of 65,535 bytes", chunkedWithTrailer(65535), 431, ""},
        {"trailer field of 65,536 bytes", chunkedWithTrailer(65536), 431, ""},
        {"trailer field of 1,000,000 bytes", chunkedWithTrailer(1'000'000), 431, ""},
        {"sign-up of 5 MB", "POST /cindertrack2/signup.php HTTP/1.1\r\nHost: test\r\nContent-Length: 5000000\r\n\r\n" +
                                std::string(5'000'000, 'x'), 413, ""},
        {"PUT of a race", "PUT /cindertrack2/create.php HTTP/1.1\r\nHost: test\r\nContent-Length: 0\r\n\r\n", 405, "POST"},
        {"GET of sign-up", "GET /cindertrack2/signup.php HTTP/1.1\r\nHost: test\r\n\r\n", 405, "POST"},
        {"DELETE of a download", "DELETE /cindertrack2/download.php?RaceID=1 HTTP/1.1\r\nHost: test\r\n\r\n", 405, "GET"},
    };
    for (const auto& c : cases) {
        // A fresh connection for each case, since the service may close one after refusing its
        // request.
        RawSocket client(service_->port());
        // The result is not checked: the service may refuse from the head alone and close before
        // it has taken all 5 MB. The answer decides.
        client.send(c.request);
        const RawSocket::Answer answer = client.answer();
        EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.head;
        if (!c.allow.empty()) {
            // Matched as a whole header line, so a longer list of methods would fail too.
            EXPECT_NE(answer.head.find("\r\nAllow: " + c.allow + "\r\n"), std::string::npos) << c.what;
        }
        // Asked after each case, so that a service that went down is reported with the request
        // that did it.
        EXPECT_EQ(wire_->get("/healthz").status, 200) << c.what;
    }
    expectNothingChanged();
}

// HEAD is answered as GET would be, without the body: a body after it would be read as the
// next answer on the connection.
TEST_P(HostileTest, HeadIsAnsweredWithoutABody) {
    struct Case {
        std::string target;
        int status;
    };
    // One target that succeeds and one that is refused, because an error answer has a body of its
    // own to leave out.
    for (const Case& c : std::vector<Case>{{"/healthz", 200}, {"/cindertrack2/signup.php", 405}}) {
        RawSocket client(service_->port());
        client.send("HEAD " + c.target + " HTTP/1.1\r\nHost: test\r\n\r\n");
        const std::string head = client.receive(std::chrono::seconds(20), "\r\n\r\n");
        EXPECT_TRUE(head.starts_with("HTTP/1.1 " + std::to_string(c.status))) << head;
        EXPECT_NE(head.find("Content-Length: "), std::string::npos) << head;
        // Catches a body that arrived together with the head.
        EXPECT_TRUE(head.ends_with("\r\n\r\n")) << c.target << ": bytes after the head: " << head;
        if (c.status == 200) {
            // A body that arrived later would be taken for the start of this answer, so a clean
            // 200 on the same connection rules that out as well.
            client.send("GET /healthz HTTP/1.1\r\nHost: test\r\n\r\n");
            EXPECT_EQ(client.answer().status, 200) << c.target;
        }
    }
}

// Without quotes the text is a permitted name, so here it must be stored and found letter by
// letter, not refused. The rename is a real change, which is why this test does not end with
// expectNothingChanged().
TEST_P(HostileTest, QuoteFreeSqlIsJustText) {
    const std::string name = "1; DROP TABLE races; --";
    const WireAnswer renamed =
        wire_->post("updatename.php", "userid=" + std::to_string(a_.id) + "&game=User&username=" + formEncode(name), a_.token);
    EXPECT_EQ(renamed.body, "0");
    const std::string found = wire_->post("searchraces.php", "UserName=" + formEncode(name) + "&Page=1&refresh=true").body;
    // The track 3 race of a_ turns up under the new name, so both the rename and the search took
    // the semicolon and dashes as text.
    EXPECT_NE(found.find(",3," + race::publishableRun(3, 1).timer + ","), std::string::npos) << found;
    // Pasted into a query, OR 1=1 would match every race; NAN is the answer when none is found.
    EXPECT_EQ(wire_->post("searchraces.php", "UserName=x%20OR%201%3D1%20--&Page=1&refresh=true").body, "NAN");
    // The race of b_ is still listed, so the DROP TABLE in the name was never run.
    EXPECT_NE(getRaces(5, 7, 1).body.find("race" + std::to_string(raceB_)), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Backends, HostileTest, testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

}  // namespace
