// The game against a race service written from the game's first protocol alone
// (tests/e2e/documented_service.py): no account tokens, "OK" as the answer to a publication,
// race ids as text ("r1"). One player publishes a race there, another finds it, downloads it and
// races against it. The races drive themselves (--autopilot); the scripts do the rest.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/app/run_program.h"
#include "tests/e2e/trace_lines.h"
#include "tests/service/service_process.h"

namespace {

constexpr int kRaceFrames = 16000;

class DocumentedService : public testing::Test {
protected:
    ProgramResult play(const std::string& player, const std::string& script, int frames) {
        const auto file = run.path() / (player + "-script.txt");
        std::ofstream(file) << script;
        return runGame(dataDir(player) + " --service " + service.url() + " --seed 7 --autopilot --trace --frames " +
                       std::to_string(frames) + " --input " + file.string());
    }
    nlohmann::json box(const std::string& player) {
        ProgramResult printed = runGame(dataDir(player) + " --print-box");
        EXPECT_EQ(printed.status, 0) << printed.err;
        return nlohmann::json::parse(printed.out, nullptr, false);
    }
    std::string dataDir(const std::string& player) const { return " --data-dir " + (run.path() / player).string(); }

    TempDir run;
    ServiceProcess service{{"python3", std::string(CT2_SOURCE_DIR) + "/tests/e2e/documented_service.py"},
                           run.path() / "service.log"};
};

// Taps where the buttons stand, as in the online loop test.
TEST_F(DocumentedService, TheGamePublishesListsDownloadsAndRacesThere) {
    std::string scriptA = "150 tap 110 224\n"   // the menu's online button: sign-up
                          "230 tap 190 140\n"   // the name field
                          "235 text Ace\n"
                          "240 tap 355 140\n"   // Enter: the lobby
                          "320 tap 110 202\n"   // Create: the track selection
                          "380 tap 410 293\n"   // Continue on the stored track
                          "440 tap 400 293\n";  // Create race
    for (int tick = 600; tick < kRaceFrames; tick += 15) scriptA += std::to_string(tick) + " tap 310 206\n";
    const ProgramResult a = play("a", scriptA, kRaceFrames);
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_TRUE(contains(scenesIn(a.out), {"signup", "multi", "game2", "ad", "upload", "uploadcomplete"})) << a.out;
    EXPECT_EQ(linesStartingWith(a.out, "race published").size(), 1u) << "published once, the answer OK";
    const auto boxA = box("a");
    EXPECT_EQ(boxA.value("UserName", ""), "Player101Ace");
    EXPECT_EQ(boxA.value("AccountToken", "x"), "") << "the service hands out no token";
    EXPECT_LT(boxA.value("TotalTime1", 400.0), 300.0) << "the published time is kept";
    EXPECT_GE(boxA.value("Coins", 0.0), 2000.0) << "the upload payout";

    const std::string scriptB = "150 tap 110 224\n"
                                "230 tap 355 140\n"   // Enter the given name
                                "300 tap 110 114\n"   // Browse races
                                "360 tap 210 100\n"   // the first row: download
                                "460 tap 400 293\n";  // Start race
    const ProgramResult b = play("b", scriptB, kRaceFrames);
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_TRUE(contains(scenesIn(b.out), {"signup", "multi", "downloadrace", "download", "multiracesettings",
                                           "loading2", "game2", "ad", "multiresults"}))
        << b.out;
    EXPECT_EQ(linesStartingWith(b.out, "races page 1 of 1: Player101Ace ").size(), 1u) << b.out;
    EXPECT_EQ(linesStartingWith(b.out, "recording downloaded ").size(), 1u) << b.out;
    const std::string result = box("b").value("multiresult", "");
    EXPECT_TRUE(result == "me,op" || result.find(",me") != std::string::npos) << result;
}

}  // namespace
