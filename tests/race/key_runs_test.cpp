// Runs recorded by the game in a real window and driven with the arrow keys by
// bench/drive_by_keys.py: late reactions, wall scrapes, lifts, a stop against a wall and backing
// off it. They are published as the game published them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "race/recording_check.h"

namespace race {
namespace {

struct KeyRun {
    const char* file;  // under tests/race/key_runs/
    int track;
    int carClass;
    int startSide;  // as published: 2 for a new race (driven from spot 1), 1 for a challenger's run
    int upgrades;   // engine and tyres, 0 or 10; car 12 every time
    double raceTime;
    int raceTicks;  // the ten laps in ticks, as the game's personal ghost keeps them
};

constexpr KeyRun kKeyRuns[] = {
    {"track1-sprint-car12-upgrades-side2.txt", 1, 4, 2, 10, 98.62, 2959},
    {"track1-sprint-car12-upgrades-side1.txt", 1, 4, 1, 10, 113.16, 3395},
    {"track1-sprint-car12-side2.txt", 1, 4, 2, 0, 119.23, 3577},
    {"track3-modified-car12-upgrades-side1.txt", 3, 2, 1, 10, 124.72, 3742},
    {"track6-latemodel-car12-upgrades-side2.txt", 6, 3, 2, 10, 122.39, 3672},
    {"track6-sprint-car12-upgrades-side2.txt", 6, 4, 2, 10, 109.09, 3273},
    {"track7-modified-car12-upgrades-side2.txt", 7, 2, 2, 10, 137.79, 4134},
    {"track7-modified-car12-upgrades-side1.txt", 7, 2, 1, 10, 141.00, 4230},
};

// Those of them that the race service's check drives along to their end.
constexpr const char* kDrivenToTheEnd[] = {"track6-sprint-car12-upgrades-side2.txt", "track7-modified-car12-upgrades-side2.txt",
                                           "track7-modified-car12-upgrades-side1.txt"};

std::string readKeyRun(const char* name) {
    std::ifstream in(std::filesystem::path(CT2_SOURCE_DIR) / "tests/race/key_runs" / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game checks its own run before publishing it, within its small budget: a real run the
// player drove must never be held back there. Where that search drives the run to its end, it
// finds the run's own race time to the tick.
TEST(KeyRuns, TheGamesOwnCheckTakesEveryRunDrivenWithTheKeys) {
    for (const KeyRun& run : kKeyRuns) {
        SCOPED_TRACE(run.file);
        const std::string text = readKeyRun(run.file);
        ASSERT_FALSE(text.empty());
        PublishedRun published{run.track, run.startSide, run.carClass, run.raceTime, 12, run.upgrades, run.upgrades};
        published.byTheGame = true;
        const RecordingVerdict verdict = checkRecording(text, published);
        EXPECT_TRUE(verdict.accepted()) << verdict.reason;
        if (verdict.raceTicks) {
            EXPECT_EQ(*verdict.raceTicks, run.raceTicks);
        }
    }
}

// The race service takes them, and its search finds their race time to the tick.
TEST(KeyRuns, TheServiceDrivesThemToTheirRaceTimeToTheTick) {
    for (const char* name : kDrivenToTheEnd) {
        SCOPED_TRACE(name);
        const KeyRun& run =
            *std::find_if(std::begin(kKeyRuns), std::end(kKeyRuns), [name](const KeyRun& r) { return std::string(r.file) == name; });
        const std::string text = readKeyRun(run.file);
        PublishedRun published{run.track, run.startSide, run.carClass, run.raceTime, 12, run.upgrades, run.upgrades};
        const RecordingVerdict verdict = checkRecording(text, published);
        EXPECT_TRUE(verdict.accepted()) << verdict.reason;
        ASSERT_TRUE(verdict.raceTicks) << "not driven to its end";
        EXPECT_EQ(*verdict.raceTicks, run.raceTicks);
    }
}

}  // namespace
}  // namespace race
