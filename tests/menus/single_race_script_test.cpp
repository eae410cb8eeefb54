// The whole road of a single race as a player takes it, from the splash through the menus, the
// race, the ad break and the results back to the menu, driven by an input script given to the
// game program. The race is driven by the autopilot; the script does the rest.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "menu_fixture.h"
#include "tests/app/run_program.h"

namespace {

// Taps where the buttons stand; see the scenes for the places.
std::string singleRaceScript() {
    std::ostringstream script;
    script << "# the splash opens the menu after four seconds\n"
              "150 tap 110 178\n"   // Single race
              "180 tap 295 186\n"   // the late models' tile
              "210 tap 410 293\n"   // Continue with their current car
              "240 tap 410 293\n";  // Continue on the stored track
    for (int i = 0; i < 7; ++i) script << 270 + 2 * i << " tap 66 158\n";  // laps 10 down to 3
    for (int i = 0; i < 6; ++i) script << 290 + 2 * i << " tap 66 234\n";  // opponents 7 down to 1
    script << "320 tap 400 293\n";                                          // Start race
    // The back button of the results screen, pressed again and again until the results are
    // there: the autopilot overrides the steering it touches in the race, and the ad break and
    // the menu have nothing under it.
    for (int tick = 400; tick < 12000; tick += 15) script << tick << " tap 58 292\n";
    return script.str();
}

std::vector<std::string> scenesIn(const std::string& trace) {
    std::vector<std::string> shown;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("scene ", 0) == 0) shown.push_back(line.substr(6));
    return shown;
}

using SingleRaceScript = MenuFixture;

TEST_F(SingleRaceScript, PlaysFromTheSplashToTheResultsAndBackToTheMenu) {
    TempDir run;
    const auto scriptFile = run.path() / "single_race.txt";
    std::ofstream(scriptFile) << singleRaceScript();
    const std::string dataDir = " --data-dir " + (run.path() / "data").string();

    ProgramResult result =
        runGame(dataDir + " --seed 1 --autopilot --trace --frames 12000 --input " + scriptFile.string());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(scenesIn(result.out), (std::vector<std::string>{"loader", "menu", "selectcar", "selecttrack",
                                                               "racesettings", "loading", "game", "ad", "results",
                                                               "menu"}))
        << result.out;
    EXPECT_NE(result.out.find("singleresult "), std::string::npos);

    ProgramResult box = runGame(dataDir + " --print-box");
    ASSERT_EQ(box.status, 0) << box.err;
    auto stored = nlohmann::json::parse(box.out);
    EXPECT_EQ(stored["NoLapsSingle"], 3);
    EXPECT_EQ(stored["NoOppSingle"], 1);
    EXPECT_EQ(stored["CurrentCar3"], 1);
    EXPECT_GT(stored["Coins"], 0) << "the results paid the race";
}

}  // namespace
