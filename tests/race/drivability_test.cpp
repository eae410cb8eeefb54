#include "race/drivability.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "race/race_clock.h"

#include "recorded_runs.h"

namespace race {
namespace {

DrivenPath drive(const RecordedRun& run, CarClass carClass, int carId = 12, int upgrades = 10) {
    return driveAlong(run.recording, run.published.track, otherGridSpot(run.published.startSide), DrivenCar{carClass, carId, upgrades, upgrades},
                      stepBudget(run.recording));
}

// Real runs are driven sample by sample by the car that made them, and the search finds the race
// time to the tick: the autopilot's from both spots, and a late-reacting player's that hits the
// walls 42 times.
TEST(Drivability, DrivesRealRunsAndFindsTheirRaceTime) {
    struct Case {
        int track;
        CarClass carClass;
        int spot;
        bool lateReacting;
    };
    for (const Case& c : {Case{1, CarClass::Sprint, 1, false}, Case{7, CarClass::Midget, 2, false}, Case{2, CarClass::Sprint, 1, true}}) {
        const RecordedRun run = c.lateReacting ? recordRun(c.track, c.carClass, c.spot, lateReactingPlayer(c.track, 5))
                                               : recordRun(c.track, c.carClass, c.spot);
        ASSERT_TRUE(run.finished);
        const DrivenPath driven = drive(run, c.carClass);
        EXPECT_TRUE(driven.drivable) << "track " << c.track << ": " << driven.reason;
        EXPECT_LT(driven.statesStepped, stepBudget(run.recording) / 4) << "track " << c.track << ": a real run needs little of the budget";
        std::printf("track %d: largest miss beyond the rounding %.4f points\n", c.track, driven.largestMiss);
        ASSERT_TRUE(driven.finishTick && driven.clockStartTick);
        EXPECT_EQ(RaceClock::valueAfter(*driven.finishTick - *driven.clockStartTick), *run.published.raceTime);
    }
}

// Forgeries made from a real run are refused at the sample where no control reaches.
TEST(Drivability, RefusesForgeriesNamingTheSample) {
    const RecordedRun real = recordRun(1, CarClass::Sprint, 1);

    RecordedRun faster = real;
    for (Sample& s : faster.recording.samples) s.dx = std::floor(s.dx * 1.005 * 100) / 100, s.dy = std::floor(s.dy * 1.005 * 100) / 100;
    const DrivenPath spedUp = drive(faster, CarClass::Sprint);
    EXPECT_FALSE(spedUp.drivable);
    EXPECT_EQ(spedUp.reason.rfind("sample " + std::to_string(spedUp.failedSample) + ": no control reaches it: ", 0), 0u) << spedUp.reason;

    // The same path is not one that car 1 without upgrades can drive: the push is exact.
    EXPECT_FALSE(drive(real, CarClass::Sprint, 1, 0).drivable);

    RecordedRun bent = real;
    bent.recording.samples[300].dy += 1;  // one sample moved a point aside
    const DrivenPath moved = drive(bent, CarClass::Sprint);
    EXPECT_FALSE(moved.drivable);
    EXPECT_EQ(moved.failedSample, 301u) << moved.reason;
}

// A search that needs more work than its budget gives up at the sample where the budget ran out,
// saying so, rather than drive on or call the path undrivable.
TEST(Drivability, GivesUpWhenTheBudgetRunsOut) {
    const RecordedRun real = recordRun(1, CarClass::Sprint, 1);
    const DrivenPath full = drive(real, CarClass::Sprint);
    ASSERT_TRUE(full.drivable) << full.reason;
    const DrivenPath cut = driveAlong(real.recording, 1, 1, DrivenCar{CarClass::Sprint}, full.statesStepped / 2);
    EXPECT_FALSE(cut.drivable);
    EXPECT_TRUE(cut.tooCostly);
    EXPECT_GT(cut.failedSample, 1u);
    EXPECT_LT(cut.failedSample, real.recording.samples.size());
    EXPECT_EQ(cut.reason, "too costly to check at sample " + std::to_string(cut.failedSample));
    EXPECT_FALSE(driveAlong(real.recording, 1, 1, DrivenCar{CarClass::Sprint}, full.statesStepped).tooCostly);
}

// Real runs passed off as something they are not are refused.
TEST(Drivability, RefusesRealRunsPassedOffAsOthers) {
    const RecordedRun fromSpot1 = recordRun(1, CarClass::Sprint, 1);
    // Driven from the other spot, 80 points lower.
    EXPECT_FALSE(driveAlong(fromSpot1.recording, 1, 2, DrivenCar{CarClass::Sprint}, stepBudget(fromSpot1.recording)).drivable);

    const RecordedRun track10 = recordRun(10, CarClass::Sprint, 1);
    const DrivenPath asTrack8 = driveAlong(track10.recording, 8, 1, DrivenCar{CarClass::Sprint}, stepBudget(track10.recording));
    EXPECT_FALSE(asTrack8.drivable) << "track 10 as track 8";

    // The later laps of a slower car's run after this one's first laps.
    const RecordedRun car7 = recordRun(1, CarClass::Sprint, 1, nullptr, 7);
    RecordedRun spliced = fromSpot1;
    const std::size_t cut = spliced.recording.samples.size() / 2;
    spliced.recording.samples.resize(cut);
    spliced.recording.samples.insert(spliced.recording.samples.end(), car7.recording.samples.begin() + static_cast<std::ptrdiff_t>(cut),
                                     car7.recording.samples.end());
    const DrivenPath splice = driveAlong(spliced.recording, 1, 1, DrivenCar{CarClass::Sprint}, stepBudget(spliced.recording));
    EXPECT_FALSE(splice.drivable);
    EXPECT_GT(splice.failedSample, cut) << splice.reason;
}

}  // namespace
}  // namespace race
