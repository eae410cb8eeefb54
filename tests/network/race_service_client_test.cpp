// The game's race service client against a real ct2-service, and against answers that go wrong.
#include "network/race_service_client.h"

#include <gtest/gtest.h>

#include <mutex>

#include "tests/app/temp_dir.h"
#include "tests/online/fake_server.h"
#include "tests/race/recorded_runs.h"
#include "tests/service/service_process.h"

namespace {

using namespace network;

// Sends one request through `start` and polls until its outcome is in.
template <class T, class Start>
Outcome<T> await(engine::HttpClient& http, Start start) {
    // The callback fills this local while pollUntil() drives `http`, so `start` must send through
    // a client built on that same HttpClient. If no answer comes, the expectation fails and an
    // error outcome is returned, which lets the caller go on without a special case.
    std::optional<Outcome<T>> outcome;
    start([&](const Outcome<T>& o) { outcome = o; });
    EXPECT_TRUE(pollUntil(http, [&] { return outcome.has_value(); }));
    return outcome.value_or(Outcome<T>{std::nullopt, "no answer"});
}

class RaceServiceClientTest : public testing::Test {
protected:
    TempDir temp_;
    // The order of these members matters: the service needs the directory's path, and the client
    // needs the service's address and the HTTP client. Destruction runs the other way round, so
    // the directory outlives the service that keeps its database and log there.
    ServiceProcess service_{"sqlite:" + (temp_.path() / "races.db").string(), temp_.path() / "service.log"};
    engine::HttpClient http_;
    RaceServiceClient client_{http_, service_.url() + "/"};

    SignupResult signup() {
        auto outcome = await<SignupResult>(http_, [&](auto done) { client_.signup(0, done); });
        EXPECT_TRUE(outcome.ok()) << outcome.error;
        // After a failed sign-up the test goes on with a default account instead of reading an
        // empty optional.
        return outcome.value.value_or(SignupResult{});
    }
    // The token is passed apart from the account, so that a test can send one account's id with
    // another's token.
    Outcome<RenameResult> rename(const SignupResult& account, const std::string& typed, const std::string& token) {
        return await<RenameResult>(http_, [&](auto done) { client_.updateName(account.userId, token, typed, done); });
    }
    // A real run of track 6 in class 3, driven from spot 1.
    const race::PublishableRun& run_ = race::publishableRun(6, 3, 2);
    // Car 12 is raced from spot 1 in class 3 with number 42, values that the round trip looks for
    // again in the list. The method shares its name with the namespace race, which is no clash: a
    // name before :: is never looked up as a function.
    PublishRequest race(const SignupResult& account) {
        return PublishRequest{run_.recording, account.userId, account.token, 6, 12, std::stod(run_.timer), 1, 3, 42, 10, 10};
    }
};

TEST_F(RaceServiceClientTest, AccountRaceListsSearchAndDownloadRoundTrip) {
    const SignupResult me = signup(), other = signup();
    // The default name is built from the id: account 57 is Player157.
    EXPECT_EQ(me.name, "Player" + std::to_string(100 + me.userId));
    EXPECT_FALSE(me.token.empty());

    const auto renamed = rename(me, "O'Neil, \"Jr\" & Co", me.token);
    ASSERT_TRUE(renamed.ok()) << renamed.error;
    EXPECT_TRUE(renamed.value->accepted);
    // Apostrophe, comma and quotation marks are dropped, while spaces and the ampersand stay.
    EXPECT_EQ(renamed.value->cleanName, "ONeil Jr & Co");
    EXPECT_EQ(renamed.value->storedName, "ONeil Jr & Co");
    const auto taken = rename(other, "oneil jr & co", other.token);
    ASSERT_TRUE(taken.ok());
    // A name that differs only in case counts as taken. The request itself succeeded, so the
    // outcome is ok and the refusal stands in `accepted`.
    EXPECT_FALSE(taken.value->accepted);
    const auto empty = rename(other, "", other.token);
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty.value->accepted);
    EXPECT_EQ(empty.value->storedName, "Player" + std::to_string(100 + other.userId));

    const auto published = await<Published>(http_, [&](auto done) { client_.publish(race(me), done); });
    ASSERT_TRUE(published.ok()) << published.error;

    const auto list = await<RaceList>(http_, [&](auto done) { client_.getRaces(kAllClasses, 6, 1, done); });
    ASSERT_TRUE(list.ok()) << list.error;
    ASSERT_EQ(list.value->entries.size(), 1u);
    const RaceEntry& entry = list.value->entries[0];
    // The id is optional, so it has to be there before the next line dereferences it.
    ASSERT_TRUE(published.value->raceId);
    EXPECT_EQ(entry.raceId, std::to_string(*published.value->raceId));
    EXPECT_EQ(entry.time, run_.timer);
    EXPECT_EQ(entry.carId, 12);
    EXPECT_EQ(entry.startSide, 2);  // raced from spot 1
    EXPECT_EQ(entry.playerName, "ONeil Jr & Co");
    EXPECT_EQ(entry.carClass, 3);
    EXPECT_EQ(entry.carNumber, 42);
    EXPECT_EQ(list.value->total, 1);

    // The race is in class 3, so a list for class 1 is empty, which is a valid answer and not an
    // error.
    const auto none = await<RaceList>(http_, [&](auto done) { client_.getRaces(1, 6, 1, done); });
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none.value->entries.empty());

    // Typed in capitals and with a comma, the name must still find the stored one.
    const auto found =
        await<RaceList>(http_, [&](auto done) { client_.searchRaces("ONEIL, JR & CO", 1, SearchForm::NewSearch, done); });
    ASSERT_TRUE(found.ok()) << found.error;
    EXPECT_EQ(found.value->entries.size(), 1u);

    const auto recording = await<std::vector<std::string>>(http_, [&](auto done) { client_.download(entry.raceId, done); });
    ASSERT_TRUE(recording.ok()) << recording.error;
    ASSERT_GT(recording.value->size(), 3000u);
    EXPECT_EQ(recording.value->back(), "/");
    std::string joined;
    // Puts back the commas that the client split at; the closing slash gets none. The values 1, 2
    // and / become "1,2,/", so the whole recording can be compared with what was published.
    for (const std::string& value : *recording.value) joined += value + (value == "/" ? "" : ",");
    EXPECT_EQ(joined, run_.recording);
}

TEST_F(RaceServiceClientTest, RefusedRequestsAreNetworkErrorsNotSuccess) {
    const SignupResult me = signup(), other = signup();
    const auto rename = this->rename(me, "Thief", other.token);
    EXPECT_FALSE(rename.ok());
    PublishRequest forged = race(me);
    forged.token = other.token;
    EXPECT_FALSE(await<Published>(http_, [&](auto done) { client_.publish(forged, done); }).ok());
    PublishRequest tooLong = race(me);
    // Only the time differs from the request that the round trip publishes, so the time alone must
    // get it refused.
    tooLong.finalTime = 300.03;
    EXPECT_FALSE(await<Published>(http_, [&](auto done) { client_.publish(tooLong, done); }).ok());
    // A download's status is not read: the answer to a missing race is no recording.
    const auto missing = await<std::vector<std::string>>(http_, [&](auto done) { client_.download("999", done); });
    // The order of these checks matters: the value is read only if there is one, and back() only
    // if the list is not empty.
    EXPECT_TRUE(!missing.ok() || missing.value->empty() || missing.value->back() != "/");
}

// Every endpoint against a service that answers with the status and body the test chooses. Only the
// statuses our service adds are read, except for a request that carries an account token, which
// only our service hands out.
TEST(RaceServiceAnswerTest, WellFormedAnswersCountWhateverTheStatusButOurRefusals) {
    // The fake server answers on threads of its own, so the mutex guards the status and body that
    // the test changes between cases. All three are declared before the server, whose handlers
    // refer to them, and so outlive it.
    std::mutex mutex;
    int status = 200;
    std::string body;
    FakeServer fake([&](httplib::Server& s) {
        auto answer = [&](const httplib::Request&, httplib::Response& r) {
            std::lock_guard lock(mutex);
            r.status = status;
            // Sent with every answer, so a sign-up in the table can fail only through its status
            // or body.
            r.set_header("X-Account-Token", "abc");
            r.set_content(body, "text/plain");
        };
        // The pattern takes in every path below the prefix, so all endpoints get the same prepared
        // answer.
        s.Post(R"(/cindertrack2/.*)", answer);
        s.Get(R"(/cindertrack2/.*)", answer);
    });
    engine::HttpClient http;
    RaceServiceClient client(http, fake.url());

    enum Endpoint { Signup, Rename, RenameWithoutToken, List, Search, Download, Create, CreateWithToken };
    auto okFor = [&](Endpoint endpoint) {
        switch (endpoint) {
            case Signup: return await<SignupResult>(http, [&](auto d) { client.signup(0, d); }).ok();
            case Rename: return await<RenameResult>(http, [&](auto d) { client.updateName(1, "t", "n", d); }).ok();
            case RenameWithoutToken: return await<RenameResult>(http, [&](auto d) { client.updateName(1, "", "n", d); }).ok();
            case List: return await<RaceList>(http, [&](auto d) { client.getRaces(5, 1, 1, d); }).ok();
            case Search: return await<RaceList>(http, [&](auto d) { client.searchRaces("n", 1, SearchForm::Paging, d); }).ok();
            case Download: return await<std::vector<std::string>>(http, [&](auto d) { client.download("1", d); }).ok();
            case Create: return await<Published>(http, [&](auto d) { client.publish(PublishRequest{}, d); }).ok();
            case CreateWithToken: {
                PublishRequest race;
                race.token = "t";
                return await<Published>(http, [&](auto d) { client.publish(race, d); }).ok();
            }
        }
        return false;
    };
    struct Case {
        Endpoint endpoint;
        int status;
        std::string body;
        bool ok;
    };
    // A complete entry has eleven fields, so the "1,3,95" in the table is cut short and must be
    // refused.
    const std::string entry = "1,3,95,10,5,race1,2,Joe,1,1,7";
    // The pairs with equal bodies show which statuses are read: a sign-up with a good body passes
    // with 500 but not with 503 or 429. A rename with a token fails on 500, while the same body
    // without a token passes. ok() means only that the answer could be read, so a publish answered
    // with "Error" still counts.
    const std::vector<Case> cases = {
        {Signup, 200, "57,Player157", true},
        {Signup, 500, "57,Player157", true},
        {Signup, 503, "57,Player157", false},
        {Signup, 429, "57,Player157", false},
        {Signup, 200, "Player157", false},
        {Signup, 200, "0,Player100", false},
        {Rename, 200, "0", true},
        {Rename, 200, "1", true},
        {Rename, 403, "0", false},
        {Rename, 500, "0", false},
        {RenameWithoutToken, 500, "0", true},
        {RenameWithoutToken, 403, "0", false},
        {List, 200, entry, true},
        {List, 200, "NAN", true},
        {List, 502, entry, true},
        {List, 503, entry, false},
        {List, 200, "1,3,95", false},
        {Search, 200, entry + "/", true},
        {Search, 404, "NAN", true},
        {Search, 200, "<html>", false},
        {Download, 200, "1,2,/", true},
        {Download, 200, "", true},
        {Download, 404, "1,2,/", true},
        {Download, 429, "1,2,/", false},
        {Create, 200, "12", true},
        {Create, 500, "12", true},
        {Create, 200, "Error", true},
        {Create, 200, "OK", true},
        {Create, 403, "account token wrong", false},
        {Create, 422, "recording refused", false},
        {Create, 429, "too many", false},
        {Create, 503, "unavailable", false},
        {CreateWithToken, 200, "12", true},
        {CreateWithToken, 500, "storage failure", false},
        {CreateWithToken, 413, "request too large", false},
    };
    for (const auto& c : cases) {
        {
            // The lock sits in its own block so that it is released before the request goes out.
            // Held any longer, it would keep the server's handler waiting while this thread waits
            // for the answer.
            std::lock_guard lock(mutex);
            status = c.status;
            body = c.body;
        }
        EXPECT_EQ(okFor(c.endpoint), c.ok) << "endpoint " << c.endpoint << " status " << c.status << " body " << c.body;
    }
}

}  // namespace
