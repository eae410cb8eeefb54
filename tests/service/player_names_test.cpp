// Names over the wire: lookalikes of a taken name are refused with a reason or answered as taken,
// and a database from before the present name keys still finds every player.
#include <sqlite3.h>

#include "tests/service/service_fixture.h"

namespace {

// Renames accounts over HTTP and checks which names the service takes, refuses with 422 or answers
// with "1" as already taken. The parameterized tests run on both backends and start from fresh
// signups, and some publish a race so that a search can show which name is stored. The last test
// stands apart: it runs a service on a SQLite file, rewrites the stored keys while no service is
// using them, and starts a second service on the same file.
class PlayerNamesTest : public ServiceTest {
protected:
    // The name is form-encoded so that spaces, "&" and the bytes of non-Latin letters arrive as
    // part of the name. The request carries the account's own token.
    WireAnswer rename(const Account& who, const std::string& name) {
        return wire_->post("updatename.php",
                           "userid=" + std::to_string(who.id) + "&game=User&username=" + formEncode(name), who.token);
    }
};

TEST_P(PlayerNamesTest, LookalikesOfATakenNameNeverSitBesideIt) {
    // Two accounts hold names and the third tries the lookalikes. It keeps its given name until
    // the last case, the only one answered with "0".
    const Account alice = signup(), ace = signup(), other = signup();
    ASSERT_EQ(rename(alice, "Alice").body, "0");
    ASSERT_EQ(rename(ace, "Ace").body, "0");
    struct Case {
        const char* why;
        std::string name;
        int status;
        std::string body;  // "" for a refusal with a reason
    };
    // Two outcomes are told apart: invisible characters, stray spaces and mixed scripts are
    // refused outright with 422, while a well-formed name that reads like a taken one gets 200 and
    // "1". The all-Cyrillic case imitates Ace, not Alice.
    const std::vector<Case> cases = {
        {"zero-width space", "Alice\u200B", 422, ""},
        {"trailing space", "Alice ", 422, ""},
        {"Cyrillic A among Latin", "\u0410lice", 422, ""},
        {"right-to-left override", "\u202Ecila", 422, ""},
        {"capitals", "ALICE", 200, "1"},
        {"full-width letters", "\uFF21\uFF4C\uFF49\uFF43\uFF45", 200, "1"},
        {"digit one for the l", "A1ice", 200, "1"},
        {"all Cyrillic", "\u0410\u0441\u0435", 200, "1"},
        {"a real Cyrillic name", "\u0414\u043C\u0438\u0442\u0440\u0438\u0439", 200, "0"},
    };
    for (const Case& c : cases) {
        const WireAnswer answer = rename(other, c.name);
        EXPECT_EQ(answer.status, c.status) << c.why << ": " << answer.body;
        // The wording of the reason is left open; only its beginning is checked.
        if (!c.body.empty()) EXPECT_EQ(answer.body, c.body) << c.why;
        else EXPECT_TRUE(answer.body.starts_with("The name ")) << c.why << ": " << answer.body;
    }
    // A search by any lookalike finds Alice's races.
    publish(alice, 4);
    // The search text holds a zero-width space, which a rename would refuse, yet the search must
    // still find the player. The commas around the name below make it match a whole field of the
    // entry.
    const WireAnswer found = wire_->post("searchraces.php", "UserName=" + formEncode("ALICE\u200B") + "&Page=1&refresh=true");
    EXPECT_NE(found.body.find(",Alice,"), std::string::npos) << found.body;
}

// Each pair: the first name is taken, the second is typed by another player beside it.
TEST_P(PlayerNamesTest, NamesThatPassForATakenOneAreRefusedAsTaken) {
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"Bob", "B0b"},
        {"OTTO", "0TT0"},
        {"Sam", "5am"},
        {"Wendy", "VVendy"},
        {"dan", "clan"},
        {"Ivan", "lvan"},
        {"J.R", "J·R"},
        {"ABE", "ΑΒΕ"},        // all Greek
        {"TOP", "ΤΟΡ"},        // all Greek
        {"Tom", "ꓔom"},                  // a Lisu letter for the T
        {"Kim", "Kirn"},
        {"Zoe", "2oe"},
    };
    // Holders keep their names to the end of the test, so a pair added here must not resemble an
    // earlier one, or the first rename would fail.
    for (const auto& [taken, lookalike] : pairs) {
        const Account holder = signup(), other = signup();
        ASSERT_EQ(rename(holder, taken).body, "0") << taken;
        const WireAnswer answer = rename(other, lookalike);
        EXPECT_EQ(answer.status, 200) << taken << " / " << lookalike << ": " << answer.body;
        EXPECT_EQ(answer.body, "1") << lookalike << " beside " << taken;
    }
}

TEST_P(PlayerNamesTest, InvisibleCharactersOfEveryKindAreRefused) {
    const Account player = signup();
    // The characters cannot be seen in the source or in a terminal, so a failure prints the name
    // form-encoded.
    for (const std::string name : {"Bob⠀", "Bobㅤ", "Bob­", "B͏ob", "Bob️", "Bob󠁁"}) {
        const WireAnswer answer = rename(player, name);
        EXPECT_EQ(answer.status, 422) << formEncode(name) << ": " << answer.body;
    }
}

TEST_P(PlayerNamesTest, NamesAreListedAsTyped) {
    const Account player = signup();
    const std::string fullWidth = "\uFF21\uFF4E\uFF4E";  // Ａｎｎ
    ASSERT_EQ(rename(player, fullWidth).body, "0");
    publish(player, 4);
    // The full-width spelling and plain "ann" must both find the player, and the entry must show
    // the full-width form, so matching does not change what is stored for display.
    for (const std::string& search : {fullWidth, std::string("ann")}) {
        const WireAnswer found = wire_->post("searchraces.php", "UserName=" + formEncode(search) + "&Page=1&refresh=true");
        EXPECT_NE(found.body.find("," + fullWidth + ","), std::string::npos) << found.body;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, PlayerNamesTest, testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

void execute(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // EXPECT rather than ASSERT, so that a failed statement still reaches the close below.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST(PlayerNameKeys, ADatabaseWithOlderKeysGetsThePresentOnesAtStart) {
    TempDir temp;
    const auto file = temp.path() / "races.db";
    std::string token, id;
    {
        // The inner scope ends this service before the file is changed from outside. The token and
        // id are kept outside it, because they must still be valid with the second process.
        ServiceProcess service("sqlite:" + file.string(), temp.path() / "first.log");
        Wire wire(service.port());
        const WireAnswer account = wire.post("signup.php", "userid=0&game=User");
        token = account.token;
        id = account.body.substr(0, account.body.find(','));
        ASSERT_EQ(wire.post("updatename.php", "userid=" + id + "&game=User&username=Darn", token).body, "0");
    }
    // As an earlier version keyed names: in lower case only.
    execute(file, "UPDATE accounts SET name_key = lower(name); PRAGMA user_version = 0");
    ServiceProcess service("sqlite:" + file.string(), temp.path() / "second.log");
    Wire wire(service.port());
    ASSERT_EQ(wire.post("create.php", createBodyFor(id, 1, 4), token).status, 200);
    const WireAnswer found = wire.post("searchraces.php", "UserName=darn&Page=1&refresh=true");
    EXPECT_NE(found.body.find(",Darn,"), std::string::npos) << found.body;
    const WireAnswer other = wire.post("signup.php", "userid=0&game=User");
    const std::string otherId = other.body.substr(0, other.body.find(','));
    // A key of "darn" would not clash with Dam, so the answer "1" shows that the stored key was
    // recomputed and not merely left as it was.
    EXPECT_EQ(wire.post("updatename.php", "userid=" + otherId + "&game=User&username=Dam", other.token).body, "1")
        << "rn passes for m";
}

}  // namespace
