/*
 * Runs the built game program with various command lines and checks its exit status, its output
 * and its error text. Tests that need a data folder make a temporary one, so they share no state;
 * running twice on the same folder shows what the first run stored. The box comes back through
 * --print-box as JSON. Status 2 stands for arguments that are refused, status 1 for a run that
 * fails later, such as on a missing scene or a bad script.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "run_program.h"

namespace {

std::string dataDirArg(const TempDir& dir) { return "--data-dir " + dir.path().string(); }

}  // namespace

TEST(CommandLine, PrintBoxOnAnEmptyFolderGivesTheDefaultsAndASecondLaunchChangesNothing) {
    TempDir dir;
    auto first = runGame(dataDirArg(dir) + " --country US --print-box");
    ASSERT_EQ(first.status, 0) << first.err;
    auto box = nlohmann::json::parse(first.out);
    int carKeys = 0;
    for (auto& [key, value] : box.items())
        if (key.rfind("Cars", 0) == 0) ++carKeys;
    // 4 classes of 12 cars give 48 owned flags. The rfind at position 0 matches only keys that
    // start with "Cars".
    EXPECT_EQ(carKeys, 48);
    EXPECT_EQ(box["BestLap7"], 10000);
    // The key is class index, then car id: in class 4, car 2 is owned from the start and car 3 is
    // not.
    EXPECT_EQ(box["Cars42"], true);
    EXPECT_EQ(box["Cars43"], false);
    EXPECT_EQ(box["UserName"], "");
    EXPECT_EQ(box["Coins"], 0);
    EXPECT_EQ(box["isEU"], false);

    auto second = runGame(dataDirArg(dir) + " --country US --print-box");
    ASSERT_EQ(second.status, 0);
    // Comparing the whole objects also catches a key that the second launch adds or drops.
    EXPECT_EQ(nlohmann::json::parse(second.out), box);
}

TEST(CommandLine, EuCountryIsStoredAndKeptAfterwards) {
    TempDir dir;
    // The three runs share one folder, so their order matters: gb leaves the flag false, de sets
    // it, and US afterwards does not take it back.
    EXPECT_EQ(nlohmann::json::parse(runGame(dataDirArg(dir) + " --country gb --print-box").out)["isEU"], false);
    EXPECT_EQ(nlohmann::json::parse(runGame(dataDirArg(dir) + " --country de --print-box").out)["isEU"], true);
    EXPECT_EQ(nlohmann::json::parse(runGame(dataDirArg(dir) + " --country US --print-box").out)["isEU"], true);
}

TEST(CommandLine, SetStoresTypedValuesBeforeTheFirstScene) {
    TempDir dir;
    // The single quotes are for the shell; the double quotes reach the program and mark the value
    // as text.
    auto result = runGame(dataDirArg(dir) + " --set TrackID=3 --set ShowAds=false --set UserName='\"Ann\"' --print-box");
    ASSERT_EQ(result.status, 0) << result.err;
    auto box = nlohmann::json::parse(result.out);
    EXPECT_EQ(box["TrackID"], 3);
    EXPECT_EQ(box["ShowAds"], false);
    EXPECT_EQ(box["UserName"], "Ann");
    // Launched without --set, so the 3 can only come from the box the first run saved.
    EXPECT_EQ(nlohmann::json::parse(runGame(dataDirArg(dir) + " --print-box").out)["TrackID"], 3);
}

TEST(CommandLine, BadArgumentsExitWithStatusTwoAndSayWhy) {
    TempDir dir;
    // Each entry gets a run of its own, so one refusal cannot hide that another entry was
    // accepted.
    for (const char* args : {"--bogus", "--frames", "--frames -3", "--frames ten", "--seed x", "--set TrackID",
                             "--set TrackID=[1]", "--set 'Bad Key=1'", "--service ftp://x", "--window 10x10",
                             "--country USA", "--pictures-per-second 29", "--pictures-per-second 241"}) {
        auto result = runGame(dataDirArg(dir) + " " + args);
        EXPECT_EQ(result.status, 2) << args;
        EXPECT_NE(result.err.find("cindertrack: "), std::string::npos) << args;
    }
}

TEST(CommandLine, SetRefusesAValueTheKeyCannotHoldAndStoresNothing) {
    TempDir dir;
    // These are well formed but do not fit their key: 11 and 2.5 for the track, a number for a
    // boolean, a text for the car type.
    for (const char* args : {"--set TrackID=11", "--set TrackID=2.5", "--set SoundOn=1", "--set NoLapsChamp1=2",
                             "--set ChampCarType='\"x\"'", "--set BestLap3=0"}) {
        auto result = runGame(dataDirArg(dir) + " " + args + " --print-box");
        EXPECT_EQ(result.status, 2) << args;
        EXPECT_NE(result.err.find("--set "), std::string::npos) << args;
    }
    // The six runs share the folder, so the absent file shows that none of them got as far as
    // saving a box.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "scores.db"));
}

TEST(CommandLine, HelpListsTheOptions) {
    auto result = runGame("--help");
    EXPECT_EQ(result.status, 0);
    for (const char* flag : {"--data-dir", "--headless", "--frames", "--seed", "--service", "--scene", "--input",
                             "--screenshot", "--trace", "--print-box", "--set"})
        EXPECT_NE(result.out.find(flag), std::string::npos) << flag;
    // The help also has to explain the lines of an input script, not just the options.
    for (const char* line : {"keydown <key> [repeat]", "keyup <key>", "pad <button> down|up", "focus lost|gained",
                             "controls steer=", "sound <name>"})
        EXPECT_NE(result.out.find(line), std::string::npos) << line;
}

TEST(CommandLine, AMissingSceneIsAClearError) {
    TempDir dir;
    auto result = runGame(dataDirArg(dir) + " --scene nowhere --frames 5");
    // The option itself is well formed and only the lookup of the scene fails, hence 1 and not 2.
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("no scene named 'nowhere'"), std::string::npos) << result.err;
}

TEST(CommandLine, ACorruptBoxIsMovedAsideAndTheGameStartsFresh) {
    TempDir dir;
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the game starts.
    std::ofstream(dir.path() / "scores.db", std::ios::binary) << "this is not a storage box, just some bytes";
    auto result = runGame(dataDirArg(dir) + " --print-box");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("scores.db"), std::string::npos) << result.err;
    EXPECT_EQ(nlohmann::json::parse(result.out)["BestLap1"], 10000);
    // A file counts only if its name says corrupt and its bytes are unchanged, so a box that was
    // renamed but rewritten would fail.
    int movedAside = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().find("corrupt") != std::string::npos &&
            readWhole(entry.path()) == "this is not a storage box, just some bytes")
            ++movedAside;
    EXPECT_EQ(movedAside, 1);
}

TEST(CommandLine, InputScriptDrivesTheSceneAndTraceReportsIt) {
    TempDir dir;
    // The numbers that open the script lines all lie below the 50 frames of the run. The shot
    // comes after the back key, so its picture shows that the key did not end the scene.
    std::ofstream(dir.path() / "script.txt") << "# a loading screen ignores the back key\n"
                                                "20 key back\n"
                                                "30 tap 240 160\n"
                                                "40 shot " << (dir.path() / "mid.png").string() << "\n";
    auto result = runGame(dataDirArg(dir) + " --scene loading --trace --frames 50 --input " +
                          (dir.path() / "script.txt").string());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("scene loading\n"), std::string::npos);
    EXPECT_NE(result.out.find("shot "), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "mid.png"));

    std::ofstream(dir.path() / "bad.txt") << "10 wiggle 1 2\n";
    auto bad = runGame(dataDirArg(dir) + " --scene loading --frames 5 --input " + (dir.path() / "bad.txt").string());
    EXPECT_EQ(bad.status, 1);
    // The message has to give the script's name and the number of the line at fault.
    EXPECT_NE(bad.err.find("bad.txt:1"), std::string::npos) << bad.err;
}

TEST(CommandLine, ValuesMayFollowAnEqualsSign) {
    TempDir dir;
    // In --set=TrackID=4 only the first equals sign parts the option from its value; the second
    // belongs to the setting.
    auto result = runGame("--data-dir=" + dir.path().string() +
                          " --service=http://127.0.0.1:9 --set=TrackID=4 --country=US --print-box");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(nlohmann::json::parse(result.out)["TrackID"], 4);
    // A flag given a value, an option with an empty value, and a negative seed.
    for (const char* args : {"--print-box=yes", "--frames=", "--seed=-1"}) {
        auto bad = runGame(dataDirArg(dir) + " " + args);
        EXPECT_EQ(bad.status, 2) << args;
        EXPECT_NE(bad.err.find("cindertrack: --"), std::string::npos) << args << ": " << bad.err;
    }
}

// Printing the box opens no window and no sound device, so it works where neither exists.
TEST(CommandLine, PrintBoxNeedsNoDevice) {
    TempDir dir;
    // runCommand takes the whole command line, which lets the environment be set in front of the
    // program.
    auto result = runCommand("env SDL_VIDEODRIVER=none SDL_AUDIODRIVER=none ALSOFT_DRIVERS=none " + std::string(CT2_BIN_DIR) +
                             "/cindertrack --print-box " + dataDirArg(dir));
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(nlohmann::json::parse(result.out)["Coins"], 0);
}

// The program copied away from its pictures says where it looked, in one line, and stops.
TEST(CommandLine, MissingPicturesAreOneLineAndStatusOne) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "elsewhere");
    // copy_file makes no folders, so "elsewhere" has to exist first.
    std::filesystem::copy_file(std::string(CT2_BIN_DIR) + "/cindertrack", dir.path() / "elsewhere/cindertrack");
    // CT2_ASSETS is taken out of the environment so that a value set for the tests cannot lead the
    // copy to the pictures.
    auto result = runCommand("env -u CT2_ASSETS " + (dir.path() / "elsewhere/cindertrack").string() + " --headless --frames 5 " +
                             dataDirArg(dir));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_NE(result.err.find("cannot find the game's pictures and sounds: looked in " + (dir.path() / "elsewhere/assets").string()),
              std::string::npos)
        << result.err;
}
