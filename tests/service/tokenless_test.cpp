// A client that knows no account tokens can rename and publish only on a service started with
// --allow-tokenless; a wrong token is refused even there.
#include <gtest/gtest.h>

#include "tests/service/service_fixture.h"

namespace {

class TokenlessTest : public ServiceTest {
protected:
    // The base fixture runs the whole suite against each backend; this override adds only the flag
    // that the suite is about.
    std::vector<std::string> serviceOptions() const override { return {"--allow-tokenless"}; }
};

TEST_P(TokenlessTest, RequestsWithoutATokenAreTakenAndWrongTokensStillRefused) {
    // Two accounts are needed so that b.token is a real token that belongs to somebody other than
    // the account being changed.
    const Account a = signup(), b = signup();
    const std::string rename = "userid=" + std::to_string(a.id) + "&game=User&username=";
    struct Case {
        std::string what, endpoint, body, token;
        int status;
        std::string answer;  // empty: not checked
    };
    // The cases share one service and run in order. The first renames the account to Oldtimer, and
    // the later refusals must leave that name alone.
    const std::vector<Case> cases = {
        {"rename without a token", "updatename.php", rename + "Oldtimer", "", 200, "0"},
        {"rename with another account's token", "updatename.php", rename + "Thief", b.token, 403, ""},
        {"rename with a made-up token", "updatename.php", rename + "Thief", std::string(64, 'a'), 403, ""},
        {"rename of an account that does not exist", "updatename.php", "userid=999&game=User&username=X", "", 403, ""},
        {"publish without a token", "create.php", createBody(a, 2), "", 200, ""},
        {"publish with another account's token", "create.php", createBody(a, 2), b.token, 403, ""},
        {"publish with its own token", "create.php", createBody(a, 2), a.token, 200, ""},
    };
    for (const auto& c : cases) {
        // Wire leaves the X-Account-Token header out when the token is empty, so "" in the table
        // means no header, not an empty one.
        const WireAnswer answer = wire_->post(c.endpoint, c.body, c.token);
        EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.body;
        if (!c.answer.empty()) {
            EXPECT_EQ(answer.body, c.answer) << c.what;
        }
    }
    // The name is searched in lower case but expected back as Oldtimer. A refused rename to Thief
    // that took effect anyway would fail here.
    const std::string found = wire_->post("searchraces.php", "UserName=oldtimer&Page=1&refresh=true").body;
    EXPECT_NE(found.find(",Oldtimer,2,"), std::string::npos) << found;
}

INSTANTIATE_TEST_SUITE_P(Backends, TokenlessTest, testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

}  // namespace
