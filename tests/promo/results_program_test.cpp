/*
 * Runs the built game as a separate process with scripted input and preset values, and judges it
 * by its output and by the score file left behind. Each payout run has its own data folder, and
 * the file is opened after the program has ended, so the coins checked are those that reached the
 * disk.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "../app/run_program.h"
#include "engine/storage_box.h"

namespace {

int countLines(const std::string& text, const std::string& line) {
    int count = 0;
    std::istringstream lines(text);
    for (std::string l; std::getline(lines, l);) count += l == line;
    return count;
}

std::string resultsRun(const TempDir& dir, const std::string& script) {
    // The temporary stream closes at the end of this statement, so the script is written out
    // before the program starts.
    std::ofstream(dir.path() / "input.txt") << script;
    // The single quotes are for the shell; the double quotes inside them stay part of the value.
    return " --data-dir " + dir.path().string() + " --country US --scene results" +
           " --set singleresult='\"1,2,3,4\"' --set Difficulty=3 --set Coins=100 --trace --input " +
           (dir.path() / "input.txt").string();
}

double storedCoins(const TempDir& dir) {
    return engine::StorageBox::open(dir.path() / "scores.db")->number("Coins").value_or(-1);
}

}  // namespace

TEST(ResultsProgram, BackAtOnceStillLeavesTheWholePayoutStoredOnce) {
    TempDir dir;
    // First of four on Hard earns 2000 + 2000. Counting 4000 at 100 a frame takes 40 frames, so a
    // run of 30 cannot finish it.
    auto result = runGame(resultsRun(dir, "1 key back\n") + " --frames 30");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(countLines(result.out, "payout stored 4000"), 1) << result.out;
    EXPECT_EQ(countLines(result.out, "scene menu"), 1) << result.out;
    EXPECT_EQ(storedCoins(dir), 4100);
}

TEST(ResultsProgram, TheVideoPaysOnceAndNotAtAllWhenAdsFailToLoad) {
    for (bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "CT2_ADS=fail" : "ads load");
        TempDir dir;
        // The video has loaded by tick 70; watched to the end and closed with enter.
        auto result = runCommand(std::string(failing ? "CT2_ADS=fail " : "") + CT2_BIN_DIR + "/cindertrack --headless" +
                                 resultsRun(dir, "70 tap 335 72\n400 key enter\n") + " --frames 420");
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(countLines(result.out, "ad rewardedVideo shown"), failing ? 0 : 1) << result.out;
        EXPECT_EQ(countLines(result.out, "reward paid 3000"), failing ? 0 : 1);
        // 100 at the start plus 4000 for the race, and 3000 more when the video loads and is
        // watched.
        EXPECT_EQ(storedCoins(dir), failing ? 4100 : 7100);
    }
}

TEST(ResultsProgram, HelpTellsHowToConfigureAndFailTheAds) {
    auto result = runGame("--help");
    EXPECT_NE(result.out.find("ads.json"), std::string::npos);
    EXPECT_NE(result.out.find("CT2_ADS=fail"), std::string::npos);
}
