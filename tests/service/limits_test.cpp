// Sign-ups and published races over their limits are answered 429 with Retry-After and store
// nothing.
#include <gtest/gtest.h>

#include "tests/service/service_fixture.h"

namespace {

class LimitsTest : public ServiceTest {
protected:
    std::vector<std::string> serviceOptions() const override {
        return {"--signups-per-hour", "3", "--creates-per-hour", "3", "--creates-per-address-per-hour", "5",
                "--recording-bytes-per-day", "200"};
    }
};

void expectRetryLater(const WireAnswer& answer, const std::string& what) {
    EXPECT_EQ(answer.status, 429) << what << ": " << answer.body;
    ASSERT_FALSE(answer.retryAfter.empty()) << what;
    EXPECT_GT(std::stoll(answer.retryAfter), 0) << what;
    EXPECT_LE(std::stoll(answer.retryAfter), 86400) << what;
}

TEST_P(LimitsTest, RequestsOverALimitAreRefusedAndStoreNothing) {
    const std::vector<Account> players = {signup(), signup(), signup()};
    expectRetryLater(wire_->post("signup.php", "userid=0&game=User"), "fourth sign-up from one address");

    const std::string small = "1,2,/", big = std::string(120, '7') + "/";
    struct Step {
        std::string what;
        size_t player;
        std::string recording;
        int status;
    };
    const std::vector<Step> steps = {
        {"first race", 0, small, 200},
        {"second race", 0, small, 200},
        {"third race", 0, small, 200},
        {"fourth race of one account in an hour", 0, small, 429},
        {"a large recording", 1, big, 200},
        {"a second one past the day's bytes", 1, big, 429},
        {"a small one still within them", 1, small, 200},
        {"a sixth race from one address", 2, small, 429},
    };
    for (const auto& step : steps) {
        const Account& player = players[step.player];
        const WireAnswer answer =
            wire_->post("create.php", createBody(player, 4, 1, "95.07", step.recording), player.token);
        if (step.status == 429)
            expectRetryLater(answer, step.what);
        else
            EXPECT_EQ(answer.status, step.status) << step.what << ": " << answer.body;
    }
    const std::string list = getRaces(5, 4, 1).body;
    EXPECT_EQ(std::count(list.begin(), list.end(), '/'), 4) << list;
    EXPECT_NE(list.find(",5,1,7"), std::string::npos) << "five races in all: " << list;
    const WireAnswer third = wire_->post("searchraces.php", "UserName=" + players[2].name + "&Page=1&refresh=true");
    EXPECT_EQ(third.body, "NAN");
}

INSTANTIATE_TEST_SUITE_P(Backends, LimitsTest, testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

}  // namespace
