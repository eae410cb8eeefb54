// The online mode end to end: a real race service and two players, each a headless run of the
// game program with its own data folder, driven by input scripts. Player A signs up, names
// itself, creates and publishes a race; player B signs up, finds that race by browsing and by
// searching, downloads it, races against it and sees the online results. The races drive
// themselves (--autopilot); the scripts do the rest.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/app/run_program.h"
#include "tests/e2e/trace_lines.h"
#include "tests/service/service_process.h"

namespace {

constexpr int kRaceFrames = 16000;  // start-up, menus, ten laps, ad break, and the screens after

class OnlineLoop : public testing::Test {
protected:
    // One headless run of the game as one player.
    ProgramResult play(const std::string& player, const std::string& script, int frames) {
        const auto file = run.path() / (player + "-script.txt");
        std::ofstream(file) << script;
        return runGame(dataDir(player) + " --service " + serviceUrl + " --seed 7 --autopilot --trace --frames " +
                       std::to_string(frames) + " --input " + file.string());
    }
    nlohmann::json box(const std::string& player) {
        ProgramResult printed = runGame(dataDir(player) + " --print-box");
        EXPECT_EQ(printed.status, 0) << printed.err;
        return nlohmann::json::parse(printed.out, nullptr, false);
    }
    std::string dataDir(const std::string& player) const { return " --data-dir " + (run.path() / player).string(); }

    TempDir run;
    std::unique_ptr<ServiceProcess> service = std::make_unique<ServiceProcess>(
        "sqlite:" + (run.path() / "races.db").string(), run.path() / "service.log");
    const std::string serviceUrl = service->url();  // still asked after the service is stopped
};

// Taps where the buttons stand; see the scenes for the places. The splash opens the menu after
// four seconds.
constexpr const char* kSignUpAndNameItself =
    "150 tap 110 224\n"  // the menu's online button: sign-up
    "230 tap 190 140\n"  // the name field
    "235 text Ace\n"
    "240 tap 355 140\n";  // Enter: the lobby
constexpr const char* kSignUp =
    "150 tap 110 224\n"
    "230 tap 355 140\n";  // Enter the given name

TEST_F(OnlineLoop, APublishedRaceIsFoundDownloadedAndRacedByAnotherPlayer) {
    std::string scriptA = std::string(kSignUpAndNameItself) +
                          "320 tap 110 202\n"   // Create: the track selection
                          "380 tap 410 293\n"   // Continue on the stored track
                          "440 tap 400 293\n";  // Create race
    // The mail button of the upload-complete screen, pressed again and again until it is there.
    for (int tick = 600; tick < kRaceFrames; tick += 15) scriptA += std::to_string(tick) + " tap 310 206\n";
    ProgramResult a = play("a", scriptA, kRaceFrames);
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_TRUE(contains(scenesIn(a.out), {"loader", "menu", "signup", "multi", "selecttrack", "multiracesettings",
                                           "loading2", "game2", "ad", "upload", "uploadcomplete"}))
        << a.out;
    const auto boxA = box("a");
    const std::string nameA = boxA.value("UserName", "");
    EXPECT_EQ(nameA, "Player" + std::to_string(100 + boxA.value("UserID", 0)) + "Ace");
    EXPECT_FALSE(boxA.value("AccountToken", "").empty());
    EXPECT_LT(boxA.value("TotalTime1", 400.0), 300.0) << "the published time is kept";
    const auto mails = linesStartingWith(a.out, "open mailto:");
    ASSERT_FALSE(mails.empty()) << a.out;
    EXPECT_NE(mails.front().find("Username%20%28" + nameA + "%29"), std::string::npos) << mails.front();

    const std::string scriptB = std::string(kSignUp) +
                                "300 tap 110 114\n"  // Browse races
                                "360 tap 210 100\n"  // the first row: download
                                "460 key back\n"     // the online race settings lead back to the browser
                                "520 tap 40 298\n"   // back to the lobby
                                "580 tap 110 158\n"  // Search player
                                "640 tap 140 62\n"
                                "645 text " + nameA + "\n"
                                "650 tap 320 62\n"   // Search
                                "710 tap 210 100\n"  // the first row: download
                                "800 tap 400 293\n"; // Start race
    ProgramResult b = play("b", scriptB, kRaceFrames);
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_TRUE(contains(scenesIn(b.out), {"signup", "multi", "downloadrace", "download", "multiracesettings",
                                           "downloadrace", "multi", "searchrace", "download", "multiracesettings",
                                           "loading2", "game2", "ad", "multiresults"}))
        << b.out;
    const auto lists = linesStartingWith(b.out, "races page 1 of 1: " + nameA + " ");
    EXPECT_EQ(lists.size(), 3u) << "found by browsing, on coming back to the browser, and by searching\n" << b.out;
    EXPECT_EQ(linesStartingWith(b.out, "recording downloaded ").size(), 2u) << b.out;
    const auto boxB = box("b");
    EXPECT_NE(boxB.value("UserID", 0), boxA.value("UserID", 0));
    const std::string result = boxB.value("multiresult", "");
    EXPECT_TRUE(result == "me,op" || result.find(",me") != std::string::npos) << result;
}

// A run steered by hand, without the autopilot: the left half of the screen is held for 3 frames
// in every 6 and the right half flicked every 15 (the car holds the throttle), so the car scrapes
// round the outside wall. The game's check and the service's take it as the real run it is.
TEST_F(OnlineLoop, AHandSteeredRunFullOfWallContactsIsPublished) {
    std::string script = std::string(kSignUp) +
                         "320 tap 110 202\n"   // Create: the track selection
                         "380 tap 410 293\n"   // Continue on the stored track
                         "440 tap 400 293\n";  // Create race
    for (int tick = 660; tick < 4200; tick += 6)
        script += std::to_string(tick) + " down 1 80 260\n" + std::to_string(tick + 3) + " up 1 80 260\n";
    for (int tick = 600; tick < 4200; tick += 15) script += std::to_string(tick) + " tap 310 206\n";
    const auto file = run.path() / "hand-script.txt";
    std::ofstream(file) << script;
    const ProgramResult played = runGame(dataDir("h") + " --service " + serviceUrl + " --seed 7 --trace --frames 6000 --input " +
                                         file.string());
    ASSERT_EQ(played.status, 0) << played.err;
    EXPECT_TRUE(contains(scenesIn(played.out), {"game2", "ad", "upload", "uploadcomplete"})) << played.out;
    EXPECT_GE(linesStartingWith(played.out, "lap ").size(), 10u);
    EXPECT_EQ(linesStartingWith(played.out, "finished ").size(), 1u);
    EXPECT_GT(linesStartingWith(played.out, "vibrate").size(), 200u) << "wall contacts";
    EXPECT_EQ(linesStartingWith(played.out, "race published ").size(), 1u) << played.out;
    EXPECT_LT(box("h").value("TotalTime1", 400.0), 300.0);
}

TEST_F(OnlineLoop, WithTheServiceStoppedEachScreenSaysSoAndNothingStoredChanges) {
    ProgramResult signedUp = play("c", kSignUp, 320);
    ASSERT_EQ(signedUp.status, 0) << signedUp.err;
    ASSERT_NE(box("c").value("UserID", 0), 0);
    service.reset();
    const auto before = box("c");

    ProgramResult offline = play("c",
                                 "150 tap 110 224\n"   // online: the lobby
                                 "220 tap 110 114\n"   // Browse races: the list fails
                                 "260 key back\n"      // the alert goes
                                 "280 tap 40 298\n"    // back to the lobby
                                 "340 tap 110 158\n"   // Search player
                                 "400 tap 320 62\n"    // Search: the list fails
                                 "440 key back\n"
                                 "460 tap 40 298\n"
                                 "520 tap 355 253\n"   // Change name
                                 "580 tap 355 140\n"   // Enter: the rename fails
                                 "620 key back\n",
                                 700);
    ASSERT_EQ(offline.status, 0) << offline.err;
    EXPECT_TRUE(contains(scenesIn(offline.out), {"multi", "downloadrace", "multi", "searchrace", "multi", "update"}))
        << offline.out;
    EXPECT_EQ(linesStartingWith(offline.out, "alert Network Error").size(), 3u) << offline.out;
    EXPECT_EQ(box("c"), before);
}

}  // namespace
