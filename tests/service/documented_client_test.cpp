// A client written from the game's first protocol alone (tests/service/documented_client.py:
// no tokens, any answer to a publication is success) against our service. On a service started
// with --allow-tokenless it signs up, names itself, publishes and downloads; by default its renames
// and publications end in a network error, so it never pays for a race that was not stored; and in
// neither mode can it rename or publish for an account that holds a token.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/run_program.h"
#include "tests/service/service_fixture.h"

namespace {

class DocumentedClient : public ServiceTest {
protected:
    // One command of the client; its one line of output.
    std::string client(const std::string& arguments) {
        const ProgramResult result = runCommand("python3 " + std::string(CT2_SOURCE_DIR) + "/tests/service/documented_client.py " +
                                                service_->url() + " " + arguments);
        EXPECT_TRUE(result.status == 0 || result.status == 2) << arguments << ": " << result.out << result.err;
        std::string line = result.out.substr(0, result.out.find('\n'));
        return line;
    }
    // Signs up through the client; its account id.
    std::string clientSignup() {
        const std::string account = client("signup");
        EXPECT_TRUE(account.starts_with("account ")) << account;
        return account.substr(8, account.find(' ', 8) - 8);
    }
    std::string publishArguments(const std::string& userId, int track, const std::string& timer) {
        const auto file = temp_.path() / ("run" + std::to_string(track) + ".txt");
        std::ofstream(file, std::ios::binary) << race::publishableRun(track, 1).recording;
        return "publish " + userId + " " + file.string() + " " + std::to_string(track) + " " + timer + " 2 1";
    }
    std::string listedNames(int track) { return client("races " + std::to_string(track)); }
    // A game account's rename by the client leaves its name as it was.
    void expectGameAccountKept() {
        const Account game = signup();
        ASSERT_EQ(wire_->post("updatename.php", "userid=" + std::to_string(game.id) + "&game=User&username=Owner", game.token).body, "0");
        EXPECT_TRUE(client("rename " + std::to_string(game.id) + " Hijacked").starts_with("network error")) << "no answer at all";
        EXPECT_TRUE(client(publishArguments(std::to_string(game.id), 5, race::publishableRun(5, 1).timer)).starts_with("network error"));
        EXPECT_EQ(client("search Hijacked"), "no races");
        EXPECT_EQ(client("races 5"), "no races");
    }
};

TEST_P(DocumentedClient, ByDefaultItsRenamesAndRacesEndInANetworkErrorNeverInAFalseSuccess) {
    const std::string id = clientSignup();
    EXPECT_TRUE(client("rename " + id + " Oldtimer").starts_with("network error")) << "not Username Taken for every name";
    EXPECT_TRUE(client(publishArguments(id, 3, race::publishableRun(3, 1).timer)).starts_with("network error"));
    EXPECT_EQ(listedNames(3), "no races");
    expectGameAccountKept();
}

class DocumentedClientTokenless : public DocumentedClient {
protected:
    std::vector<std::string> serviceOptions() const override { return {"--allow-tokenless"}; }
};

TEST_P(DocumentedClientTokenless, PublishesAndDownloadsAndIsNeverToldARefusedRaceWasTaken) {
    const std::string id = clientSignup();
    EXPECT_EQ(client("rename " + id + " Oldtimer"), "name taken on: Oldtimer");
    const std::string timer = race::publishableRun(3, 1).timer;
    EXPECT_EQ(client(publishArguments(id, 3, timer)), "published: 2000 coins paid, TotalTime3 = " + timer);
    const std::string listed = listedNames(3);
    ASSERT_TRUE(listed.starts_with("races: ") && listed.ends_with(" Oldtimer")) << listed;
    EXPECT_EQ(client("search oldtimer"), listed);
    const std::string raceId = listed.substr(7, listed.find(' ', 7) - 7);
    EXPECT_TRUE(client("download " + raceId).starts_with("recording of ")) << raceId;

    const std::string faster = race::raceTimeText(std::stod(timer) - 2);
    EXPECT_TRUE(client(publishArguments(id, 3, faster)).starts_with("network error")) << "a refused recording";
    EXPECT_EQ(listedNames(3), listed) << "still the one race";
    expectGameAccountKept();
}

INSTANTIATE_TEST_SUITE_P(Backends, DocumentedClient, testing::Values(Backend::Sqlite), backendName);
INSTANTIATE_TEST_SUITE_P(Backends, DocumentedClientTokenless, testing::Values(Backend::Sqlite), backendName);

}  // namespace
