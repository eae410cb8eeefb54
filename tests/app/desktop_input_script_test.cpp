// The game program driven by keyboard scripts (--input keydown/keyup lines), read through --trace.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

int count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// Runs the game headless from `scene` for `frames` ticks with the script; the trace, line by line.
std::vector<std::string> playScript(const TempDir& dir, const std::string& scene, int frames, const std::string& script,
                                    const std::string& more = "") {
    const auto file = dir.path() / "script.txt";
    std::ofstream(file) << script;
    ProgramResult result = runGame("--data-dir " + (dir.path() / "data").string() + " --scene " + scene +
                                   " --seed 1 --trace --frames " + std::to_string(frames) + " --input " + file.string() +
                                   " " + more);
    EXPECT_EQ(result.status, 0) << result.err;
    return linesOf(result.out);
}

// Backspace goes down at tick 30 and repeats on every tick up to `until`.
std::string heldBackspace(int until) {
    std::string script = "30 keydown Backspace\n";
    for (int tick = 31; tick < until; ++tick) script += std::to_string(tick) + " keydown Backspace repeat\n";
    return script + std::to_string(until) + " keyup Backspace\n";
}

}  // namespace

TEST(DesktopInputScript, SteeringIntoTheTurnSkidsAndAKeyLetGoDuringThePauseStaysLetGo) {
    TempDir dir;
    // Up held from the start; Right goes down in the first turn, is let go during the pause.
    auto trace = playScript(dir, "game", 470,
                            "5 keydown Up\n"
                            "400 keydown Right\n"
                            "420 keydown Escape\n421 keyup Escape\n"
                            "425 keyup Right\n"
                            "430 keydown Escape\n431 keyup Escape\n");
    auto steerRight = std::find(trace.begin(), trace.end(), "controls steer=1 throttle=1");
    ASSERT_NE(steerRight, trace.end());
    EXPECT_NE(std::find(trace.begin(), steerRight, "sound skid"), steerRight) << "the skid starts with the steering";
    auto paused = std::find(steerRight, trace.end(), "paused");
    ASSERT_NE(paused, trace.end());
    EXPECT_EQ(*std::next(paused), "controls steer=0 throttle=0") << "the pause lets go of every control";
    auto resumed = std::find(paused, trace.end(), "resumed");
    ASSERT_NE(resumed, trace.end());
    std::vector<std::string> after(resumed, trace.end());
    EXPECT_EQ(count(after, "controls steer=0 throttle=1"), 1) << "Up is still held";
    EXPECT_EQ(count(after, "controls steer=1 throttle=1"), 0) << "Right was let go during the pause";
}

TEST(DesktopInputScript, HoldingBackspaceInAMenuGoesBackOnce) {
    TempDir dir;
    auto trace = playScript(dir, "info", 130, heldBackspace(106));
    EXPECT_EQ(count(trace, "scene menu"), 1);
    EXPECT_EQ(count(trace, "alert Exit Game?"), 0) << "a repeat is no second back press";
}

TEST(DesktopInputScript, HoldingBackspaceInARacePausesOnce) {
    TempDir dir;
    std::string script = "5 keydown Up\n";
    for (int tick = 400; tick < 460; ++tick)
        script += std::to_string(tick) + (tick == 400 ? " keydown Backspace\n" : " keydown Backspace repeat\n");
    auto trace = playScript(dir, "game", 480, script + "460 keyup Backspace\n");
    EXPECT_EQ(count(trace, "paused"), 1);
    EXPECT_EQ(count(trace, "resumed"), 0);
}

TEST(DesktopInputScript, AccelerateReboundInTheOptionsDrivesAfterARestart) {
    TempDir dir;
    // Options, Controls, Keys, the Accelerate row, then I.
    auto options = playScript(dir, "menu", 200,
                              "40 tap 154 268\n90 tap 240 234\n130 tap 422 293\n170 tap 240 118\n"
                              "180 keydown I\n181 keyup I\n");
    ASSERT_EQ(count(options, "bound Accelerate to I"), 1);
    // With a layout that does not accelerate by itself, Up now does nothing and I accelerates.
    auto race = playScript(dir, "game", 100, "5 keydown Up\n40 keyup Up\n60 keydown I\n", "--set ButConfig=3");
    EXPECT_EQ(count(race, "controls steer=0 throttle=1"), 1);
}

TEST(DesktopInputScript, AKeyPressedOnTheLoadingScreenAndStillHeldDrivesWhenTheRaceOpens) {
    TempDir dir;
    auto trace = playScript(dir, "loading", 120, "10 keydown Up\n", "--set ButConfig=3");
    auto race = std::find(trace.begin(), trace.end(), "scene game");
    ASSERT_NE(race, trace.end());
    EXPECT_NE(std::find(race, trace.end(), "controls steer=0 throttle=1"), trace.end());
}
