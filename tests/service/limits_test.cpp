// Sign-ups, published races and deep fastest-first pages over their limits are answered 429 with
// Retry-After and store nothing.
#include <gtest/gtest.h>

#include "tests/service/service_fixture.h"

namespace {

class LimitsTest : public ServiceTest {
protected:
    std::vector<std::string> serviceOptions() const override {
        // Small enough to reach with a few requests. The limit per address is one above the limit
        // per account, so one account can hit its own limit while the address still has room for
        // one more race.
        return {"--signups-per-hour", "3", "--creates-per-hour", "3", "--creates-per-address-per-hour", "4"};
    }
};

// `limit` is the limit the answer must name.
void expectRetryLater(const WireAnswer& answer, const std::string& what, const std::string& limit) {
    EXPECT_EQ(answer.status, 429) << what << ": " << answer.body;
    // Several limits answer 429, so the text must name the expected one; otherwise a test could
    // pass on the wrong limit.
    EXPECT_NE(answer.body.find(limit), std::string::npos) << what << ": " << answer.body;
    // Must be an ASSERT: std::stoll throws on an empty string. It leaves only this helper, and the
    // calling test goes on.
    ASSERT_FALSE(answer.retryAfter.empty()) << what;
    EXPECT_GT(std::stoll(answer.retryAfter), 0) << what;
    // 86400 seconds is one day, the longest period of the limits tested here.
    EXPECT_LE(std::stoll(answer.retryAfter), 86400) << what;
}

TEST_P(LimitsTest, RequestsOverALimitAreRefusedAndStoreNothing) {
    // These three use up the sign-ups of the hour, so the next one is refused.
    const std::vector<Account> players = {signup(), signup(), signup()};
    expectRetryLater(wire_->post("signup.php", "userid=0&game=User"), "fourth sign-up from one address",
                     "sign-ups from this address this hour");

    struct Step {
        std::string what;
        size_t player;
        int status;
        std::string limit;
    };
    // The order matters. Player 0 stores three races and is refused a fourth by the account limit.
    // Player 1 then stores the fourth race from this address, which works only if the refused one
    // did not count toward the address. Player 2 has published nothing, so only the address limit
    // can refuse it.
    const std::vector<Step> steps = {
        {"first race", 0, 200, ""},
        {"second race", 0, 200, ""},
        {"third race", 0, 200, ""},
        {"fourth race of one account in an hour", 0, 429, "races published by this account this hour"},
        {"another account's race", 1, 200, ""},
        {"a fifth race from one address", 2, 429, "races published from this address this hour"},
    };
    for (const auto& step : steps) {
        const Account& player = players[step.player];
        const WireAnswer answer = wire_->post("create.php", createBody(player, 4), player.token);
        if (step.status == 429)
            expectRetryLater(answer, step.what, step.limit);
        else
            EXPECT_EQ(answer.status, step.status) << step.what << ": " << answer.body;
    }
    const std::string list = getRaces(5, 4, 1).body;
    // Four races have three slashes between them; a refused race that was stored would add
    // another.
    EXPECT_EQ(std::count(list.begin(), list.end(), '/'), 3) << list;
    EXPECT_NE(list.find(",4,1,7"), std::string::npos) << "four races in all: " << list;
    // The account refused by the address limit has no race to its name.
    const WireAnswer third = wire_->post("searchraces.php", "UserName=" + players[2].name + "&Page=1&refresh=true");
    EXPECT_EQ(third.body, "NAN");
}

// A refused recording counts toward the account's races of the hour: it cost the service a check.
TEST_P(LimitsTest, RefusedRecordingsCountTowardTheLimit) {
    const Account player = signup();
    std::string forged = createBody(player, 4);
    // Steps over the 7 characters of &timer= to the start of the value. The replacement runs up to
    // the next &, so &timer=41.20&startside=2 would become &timer=20.00&startside=2.
    const size_t timer = forged.find("&timer=") + 7;
    forged.replace(timer, forged.find('&', timer) - timer, "20.00");  // a time far under the run's
    // 422 shows that each attempt got as far as the check of the recording, and three of them
    // reach the hourly limit of 3.
    for (int attempt = 0; attempt < 3; ++attempt)
        EXPECT_EQ(wire_->post("create.php", forged, player.token).status, 422) << "attempt " << attempt;
    // This body is good and would be stored on a fresh account. The address limit of 4 is not
    // reached yet, so the account's limit must be the one named.
    expectRetryLater(wire_->post("create.php", createBody(player, 4), player.token), "a real race after three refused",
                     "races published by this account this hour");
}

// Room for one published run of track 4 a day, not two.
class RecordingBytesLimitTest : public ServiceTest {
protected:
    std::vector<std::string> serviceOptions() const override {
        // One and a half times the size of the run: at 10,000 bytes the limit would be 15,000, so
        // the first race leaves 5,000 and the second does not fit.
        return {"--recording-bytes-per-day", std::to_string(race::publishableRun(4, 1).recording.size() * 3 / 2)};
    }
};

TEST_P(RecordingBytesLimitTest, ARaceOverTheDaysBytesIsRefusedUntilTheNextDay) {
    const Account player = signup();
    publish(player, 4);
    const WireAnswer refused = wire_->post("create.php", createBody(player, 4), player.token);
    expectRetryLater(refused, "a second run past the day's bytes", "recording bytes published by this account today");
    EXPECT_GT(std::stoll(refused.retryAfter), 3600) << "the day's bytes, not the hour's races";
    const std::string list = getRaces(5, 4, 1).body;
    // One race makes ten commas in the list, so a second stored race would raise the count.
    EXPECT_EQ(std::count(list.begin(), list.end(), ','), 10) << "one race: " << list;
}

class TokenlessLimitsTest : public ServiceTest {
protected:
    // Both options are needed: the first lets a race in without a token, the second makes the very
    // next one go over the limit.
    std::vector<std::string> serviceOptions() const override { return {"--allow-tokenless", "--creates-per-hour", "1"}; }
};

// A client without tokens cannot read a 429: it gets no answer, so it does not count the race as
// published.
TEST_P(TokenlessLimitsTest, ARaceOverALimitWithoutATokenGetsNoAnswer) {
    const Account player = signup(false);
    // This success matters for the next check: it shows that a missing token alone is accepted
    // here, so the silence that follows comes from the limit.
    EXPECT_EQ(wire_->post("create.php", createBody(player, 4), "").status, 200);
    const WireAnswer refused = wire_->post("create.php", createBody(player, 4), "");
    EXPECT_EQ(refused.status, 0) << refused.body;
    const std::string list = getRaces(5, 4, 1).body;
    EXPECT_EQ(std::count(list.begin(), list.end(), ','), 10) << "one race: " << list;
}

INSTANTIATE_TEST_SUITE_P(Backends, TokenlessLimitsTest, testing::Values(Backend::Sqlite), backendName);

class DeepPageBudgetTest : public ServiceTest {
protected:
    std::vector<std::string> serviceOptions() const override { return {"--deep-pages-per-minute", "2"}; }
};

// Deep fastest-first pages spend the address's budget; pages near the start and newest-first
// pages at any depth never do.
TEST_P(DeepPageBudgetTest, OnlyDeepFastestFirstPagesSpendTheBudget) {
    const Account player = signup();
    struct Step {
        std::string what, endpoint, body;
        int status;
    };
    const std::string track = "getraces.php", search = "searchraces.php";
    // Page 200 is the first that counts as deep; the step with page 199 checks the other side of
    // that border.
    const std::string deepFastest = "CarType=5&CurrentTrack=4&NumLaps=10&Page=200&order=fastest";
    // Budget spent after each step: 0 for page 199, 1 for page 200, still 1 for the newest-first
    // page, 2 for the player search, which draws on the same budget as the track lists. The next
    // deep page is refused. The last two steps show that pages outside the budget are still
    // answered once it is used up.
    const std::vector<Step> steps = {
        {"a fastest-first page before the deep ones", track, "CarType=5&CurrentTrack=4&NumLaps=10&Page=199&order=fastest", 200},
        {"the first deep fastest-first page", track, deepFastest, 200},
        {"a deep newest-first page", track, "CarType=5&CurrentTrack=4&NumLaps=10&Page=900000", 200},
        {"the second deep fastest-first page, of a player", search,
         "UserName=" + player.name + "&NumLaps=10&Page=5000&refresh=true&order=fastest", 200},
        {"a third deep fastest-first page within the minute", track, deepFastest, 429},
        {"page 1 fastest first", track, "CarType=5&CurrentTrack=4&NumLaps=10&Page=1&order=fastest", 200},
        {"a deep newest-first page of a player", search, "UserName=" + player.name + "&NumLaps=10&Page=5000&refresh=true", 200},
    };
    for (const auto& step : steps) {
        const WireAnswer answer = wire_->post(step.endpoint, step.body);
        if (step.status == 429)
            expectRetryLater(answer, step.what, "fastest-first pages from page 200 on from this address this minute");
        else
            EXPECT_EQ(answer.status, step.status) << step.what << ": " << answer.body;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, DeepPageBudgetTest, testing::Values(Backend::Sqlite, Backend::Postgres), backendName);
INSTANTIATE_TEST_SUITE_P(Backends, RecordingBytesLimitTest, testing::Values(Backend::Sqlite, Backend::Postgres), backendName);
INSTANTIATE_TEST_SUITE_P(Backends, LimitsTest, testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

}  // namespace
