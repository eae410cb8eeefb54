/*
 * Drives the player's car by autopilot and checks the race tick by tick. One test runs for each
 * pair of track and class from allDrives, following line crossings, surface and wall events until
 * the first timed lap is done. The other steps two races built from one setup side by side and
 * demands identical positions and rotation.
 */
#include <gtest/gtest.h>

#include "race/race.h"
#include "race/track_shape.h"

namespace race {
namespace {

constexpr int kTicksPerSecond = 30;

struct Drive {
    int track;
    const char* classCode;
};

class AutopilotLap : public ::testing::TestWithParam<Drive> {};

// From the rolling start the car passes every line in order, laps in under a minute, keeps to
// the surface and never touches a wall.
TEST_P(AutopilotLap, CleanLapOnEveryTrackInEveryClass) {
    RaceSetup setup;
    setup.track = GetParam().track;
    setup.classCode = GetParam().classCode;
    setup.carId = 12;
    setup.engineUpgrade = 10;
    setup.tyreUpgrade = 10;
    setup.autopilot = true;
    Race race(setup);
    int walls = 0;
    int expectedNext = 0;
    int startedAt = -1;
    // The cap of 3600 ticks ends the loop for a car that gets stuck; the Lap check below then
    // fails.
    while (race.player().lap.Lap < 2 && race.ticks() < 120 * kTicksPerSecond) {
        const int before = race.player().lap.CheckCounter;
        race.tick();
        if (race.started() && startedAt < 0) startedAt = race.ticks();
        const Vec2 p = race.player().position();
        ASSERT_TRUE(onTrackSurface(setup.track, p.x, p.y)) << "tick " << race.ticks() << " at " << p.x << "," << p.y;
        for (const RaceEvent& e : race.events()) walls += e.type == RaceEventType::CrashWithWall ? 1 : 0;
        if (race.player().lap.CheckCounter != before) {
            ASSERT_EQ(race.player().lap.CheckCounter, before + 1);
            // CheckPoint has already moved on to the line due next, so one step back is the line
            // just passed: 1 gives 0, and adding kLineCount first keeps 0 from going negative.
            EXPECT_EQ((race.player().lap.CheckPoint + kLineCount - 1) % kLineCount, expectedNext);
            expectedNext = (expectedNext + 1) % kLineCount;
        }
    }
    ASSERT_EQ(race.player().lap.Lap, 2) << "no lap within two minutes";
    ASSERT_GE(startedAt, 0);
    // Counted from the first tick seen as started, so the roll up to the start uses none of the
    // 1800 ticks.
    EXPECT_LT(race.ticks() - startedAt, 60 * kTicksPerSecond);
    ASSERT_EQ(race.playerLapTimes().size(), 1u);
    EXPECT_GT(race.playerLapTimes()[0], 4);
    EXPECT_LT(race.playerLapTimes()[0], 30);
    EXPECT_EQ(walls, 0);
}

std::vector<Drive> allDrives() {
    std::vector<Drive> drives;
    for (int track = 1; track <= 10; ++track) {
        for (const char* code : {"s", "m", "b", ""}) drives.push_back({track, code});
    }
    return drives;
}

INSTANTIATE_TEST_SUITE_P(TracksAndClasses, AutopilotLap, ::testing::ValuesIn(allDrives()),
                         [](const auto& info) {
                             // GoogleTest needs unique names of letters, digits and underscores:
                             // track 3 with m becomes track3_m.
                             std::string code = info.param.classCode;
                             return "track" + std::to_string(info.param.track) + "_" + (code.empty() ? "sprint" : code);
                         });

TEST(AutopilotRace, SameSeedSameRaceTickForTick) {
    RaceSetup setup;
    setup.track = 9;
    setup.classCode = "s";
    setup.laps = 2;
    setup.seed = 77;
    setup.autopilot = true;
    Race a(setup), b(setup);
    for (int t = 0; t < 900; ++t) {
        a.tick();
        b.tick();
        // Compared exactly, with no tolerance, and stopped at the first tick that differs.
        ASSERT_EQ(a.player().body().GetPosition().x, b.player().body().GetPosition().x) << t;
        ASSERT_EQ(a.player().body().GetPosition().y, b.player().body().GetPosition().y) << t;
        ASSERT_EQ(a.player().rotation(), b.player().rotation()) << t;
    }
}

}  // namespace
}  // namespace race
