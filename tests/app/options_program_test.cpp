// The sound and window options as a player leaves them: set on the second options page through an
// input script, stored in the box, and in force when the game starts again.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "run_program.h"

namespace {

// Where the second options page's controls stand on the 480 x 320 content area.
constexpr const char* kMusicDown = "82 158";
constexpr const char* kEffectsDown = "82 234";
constexpr const char* kScreenSwitch = "350 156";
constexpr const char* kVsyncSwitch = "350 216";

std::string scriptFile(const TempDir& dir, const std::string& name, const std::vector<const char*>& taps) {
    const auto file = dir.path() / name;
    std::ofstream script(file);
    int tick = 30;  // after the page's cross-fade
    for (const char* place : taps) script << (tick += 5) << " tap " << place << '\n';
    return file.string();
}

nlohmann::json storedBox(const std::string& dataDir) {
    ProgramResult box = runGame(dataDir + " --print-box");
    EXPECT_EQ(box.status, 0) << box.err;
    return nlohmann::json::parse(box.out);
}

std::pair<int, int> pictureSize(const std::filesystem::path& png) {
    SDL_Surface* image = IMG_Load(png.string().c_str());
    if (!image) return {0, 0};
    std::pair size{image->w, image->h};
    SDL_FreeSurface(image);
    return size;
}

TEST(OptionsProgram, VolumesAndSwitchesAreStoredAndInForceOnTheNextStart) {
    TempDir dir;
    const std::string dataDir = " --data-dir " + (dir.path() / "data").string();
    const std::string script =
        scriptFile(dir, "options.txt", {kMusicDown, kMusicDown, kMusicDown, kEffectsDown, kScreenSwitch, kVsyncSwitch});
    ProgramResult first = runGame(dataDir + " --scene moreoptions --trace --frames 90 --input " + script);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("volume music 70 effects 90\n"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("fullscreen on\n"), std::string::npos);
    EXPECT_NE(first.out.find("vsync off\n"), std::string::npos);

    const auto box = storedBox(dataDir);
    EXPECT_EQ(box["MusicVolume"], 70);
    EXPECT_EQ(box["EffectsVolume"], 90);
    EXPECT_EQ(box["FullScreen"], true);
    EXPECT_EQ(box["VSync"], false);
    EXPECT_EQ(box["SoundOn"], true) << "the documented switches stay as they were";

    ProgramResult second = runGame(dataDir + " --trace --frames 1");
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out.find("volume music 70 effects 90\n"), 0u) << "applied before the first scene: " << second.out;
}

// A real window under a virtual X server: no larger than the screen, as large as it was left, full
// screen when it was left so, and back in its windowed size after that.
TEST(OptionsProgram, TheWindowOpensAsItWasLeft) {
    if (runCommand("command -v xvfb-run").status != 0) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    const std::string game = std::string(CT2_BIN_DIR) + "/cindertrack --data-dir " + (dir.path() / "data").string();
    const std::string screenSwitch = scriptFile(dir, "switch.txt", {kScreenSwitch});
    auto shot = [&dir](int n) { return dir.path() / ("shot" + std::to_string(n) + ".png"); };
    // One virtual X server for the whole sequence of runs.
    const std::vector<std::string> runs = {
        game + " --window 2400x1600 --frames 10 --screenshot " + shot(1).string(),
        game + " --window 700x500 --frames 10",
        game + " --frames 10 --screenshot " + shot(2).string(),
        game + " --scene moreoptions --frames 40 --input " + screenSwitch,
        game + " --frames 10 --screenshot " + shot(3).string(),
        game + " --scene moreoptions --frames 40 --input " + screenSwitch,
        game + " --frames 10 --screenshot " + shot(4).string(),
    };
    std::string sequence;
    for (const auto& run : runs) sequence += (sequence.empty() ? "" : " && ") + run;
    ProgramResult result =
        runCommand("env -u SDL_VIDEODRIVER xvfb-run -a -s '-screen 0 1280x720x24' sh -c '" + sequence + "'");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(pictureSize(shot(1)), std::pair(1280, 720)) << "no larger than the screen";
    EXPECT_EQ(pictureSize(shot(2)), std::pair(700, 500)) << "as large as it was left";
    EXPECT_EQ(pictureSize(shot(3)), std::pair(1280, 720)) << "full screen as it was left";
    EXPECT_EQ(pictureSize(shot(4)), std::pair(700, 500)) << "back to its windowed size";
}

}  // namespace
