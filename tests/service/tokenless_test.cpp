// A client that knows no account tokens can rename and publish only on a service started with
// --allow-tokenless, and only for an account it signed up without asking for a token; an account
// with a token always needs it, and a wrong token is refused even there.
#include <gtest/gtest.h>

#include "tests/service/service_fixture.h"

namespace {

// Starts the service with --allow-tokenless and sends it one table of renames and publishes, for
// an account without a token and for two that have one. A missing token on an account that has one
// is expected to close the connection without an answer, while a wrong token gets 403. Searches
// afterwards check that the listed names agree with those answers.
class TokenlessTest : public ServiceTest {
protected:
    std::vector<std::string> serviceOptions() const override { return {"--allow-tokenless"}; }
};

TEST_P(TokenlessTest, OnlyAccountsWithoutATokenAreTakenWithoutOne) {
    // The third account is there to lend its token: a real one that belongs to somebody else must
    // fare no better than a made-up one.
    const Account plain = signup(false), game = signup(), other = signup();
    ASSERT_TRUE(plain.token.empty()) << "a sign-up that asks for no token gets none";
    ASSERT_FALSE(game.token.empty());
    auto rename = [](const Account& who, const std::string& name) {
        return "userid=" + std::to_string(who.id) + "&game=User&username=" + name;
    };
    struct Case {
        std::string what, endpoint, body, token;
        int status;  // 0: the connection is closed without an answer
        std::string answer;  // empty: not checked
    };
    // The rows run in order on one service, so changes stay for later rows. The accepted publishes
    // give both accounts a race for the searches below to find.
    const std::vector<Case> cases = {
        {"rename of a token-less account without a token", "updatename.php", rename(plain, "Oldtimer"), "", 200, "0"},
        {"publish for a token-less account without a token", "create.php", createBody(plain, 2), "", 200, ""},
        {"rename of a game account without its token", "updatename.php", rename(game, "Hijacked"), "", 0, ""},
        {"publish for a game account without its token", "create.php", createBody(game, 2), "", 0, ""},
        {"rename with another account's token", "updatename.php", rename(game, "Thief"), other.token, 403, ""},
        {"rename with a made-up token", "updatename.php", rename(game, "Thief"), std::string(64, 'a'), 403, ""},
        {"a token for a token-less account", "updatename.php", rename(plain, "Thief"), other.token, 403, ""},
        {"rename of an account that does not exist", "updatename.php", "userid=999&game=User&username=X", "", 0, ""},
        {"publish with another account's token", "create.php", createBody(plain, 2), other.token, 403, ""},
        {"a game account renamed with its own token", "updatename.php", rename(game, "Keeper"), game.token, 200, "0"},
        {"publish with its own token", "create.php", createBody(game, 2), game.token, 200, ""},
    };
    for (const auto& c : cases) {
        const WireAnswer answer = wire_->post(c.endpoint, c.body, c.token);
        EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.body;
        // Accepted renames are the rows that fix the body, "0"; for the others the status is
        // enough.
        if (!c.answer.empty()) {
            EXPECT_EQ(answer.body, c.answer) << c.what;
        }
    }
    // The search is in lower case and still has to find "Oldtimer" as it was spelled in the
    // rename. The commas around the name make it match a whole field.
    const std::string oldtimer = wire_->post("searchraces.php", "UserName=oldtimer&Page=1&refresh=true").body;
    EXPECT_NE(oldtimer.find(",Oldtimer,"), std::string::npos) << oldtimer;
    const std::string keeper = wire_->post("searchraces.php", "UserName=Keeper&Page=1&refresh=true").body;
    EXPECT_NE(keeper.find(",Keeper,"), std::string::npos) << "listed under the name its player chose: " << keeper;
    // "NAN" is the answer of a search that finds nothing, so the refused rename left no race under
    // that name.
    EXPECT_EQ(wire_->post("searchraces.php", "UserName=Hijacked&Page=1&refresh=true").body, "NAN");
}

INSTANTIATE_TEST_SUITE_P(Backends, TokenlessTest, testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

}  // namespace
