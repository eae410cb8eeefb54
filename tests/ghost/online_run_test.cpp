#include "race/online_run.h"

#include <gtest/gtest.h>

#include "racing/car_pictures.h"
#include "online_runs.h"

#include <cmath>
#include <vector>

namespace {

using race::Recording;
using race::Sample;

using ghost_test::onlineSetup;

// Where the player's car stood on every racing tick, as the recorder saw it.
struct DrivenRace {
    Recording recording;
    std::vector<race::Vec2> path;       // index k: racing tick k + 1
    std::vector<double> headings;
    std::vector<race::Vec2> replayed;   // the recorder's own account of where a replay stands
    int finishTick = 0;                 // racing tick of the player's finish
    std::string multiresult;
    std::vector<int> playerLines, recordedLines;  // race-clock ticks of each car's line crossings
};

// One whole online race: standing start, ten laps, three seconds of rolling on.
DrivenRace drive(const race::RaceSetup& setup, std::optional<Recording> against = std::nullopt,
          std::vector<race::Vec2>* recordedPath = nullptr) {
    race::Race r(setup);
    DrivenRace run;
    race::OnlineRun online(r, [&](const Sample& s) { run.recording.samples.push_back(s); }, std::move(against));
    for (int i = 0; i < race::kStandingStartTicks; ++i) r.tick();
    r.start();
    int racing = 0;
    int rollLeft = race::kFinishedRollTicks;
    while (rollLeft > 0 && racing < 30 * 600) {
        // The recorder sees the car where the last physics step left it.
        run.path.push_back(r.player().position());
        run.headings.push_back(r.player().rotation());
        r.tick();
        ++racing;
        run.replayed.push_back(online.recorder().replayedPosition());
        if (recordedPath && online.replay()) recordedPath->push_back(online.replay()->position());
        if (r.playerFinished()) {
            if (!run.finishTick) run.finishTick = racing;
            --rollLeft;
        }
    }
    run.multiresult = r.multiresult();
    run.playerLines = r.lineTicks(0);
    run.recordedLines = r.lineTicks(1);
    return run;
}

}  // namespace

// The heart of the online race: a run recorded on one side and replayed as the recorded car of a
// challenge started from the other side stands where the recording car stood on every tick of
// the schedule, for the whole race, and finishes its ten laps when that car did.
TEST(OnlineRun, AReplayedRunFollowsTheRecordedPathForTheWholeRace) {
    for (auto [track, classCode] : {std::pair{1, "b"}, {6, "s"}}) {
        const DrivenRace made = drive(onlineSetup(track, classCode, 1));
        ASSERT_GT(made.finishTick, 0) << "track " << track;
        EXPECT_EQ(made.multiresult, "me,op");

        std::string error;
        auto received = race::parseRecordingText(race::recordingText(made.recording), error);
        ASSERT_TRUE(received) << error;
        std::vector<race::Vec2> ghostPath;
        const int recordedClass = racing::classIndexOf(classCode);
        // The challenger drives the slowest car, so the recorded car gets to finish.
        const DrivenRace challenge = drive(onlineSetup(track, classCode, 2, recordedClass, 1), *received, &ghostPath);

        ASSERT_GT(ghostPath.size(), static_cast<std::size_t>(made.finishTick));
        double worst = 0;
        for (std::size_t k = 0; k < std::min(ghostPath.size(), made.path.size()); ++k) {
            const int tick = static_cast<int>(k) + 1;
            // Bit for bit what the writer counted on, on every tick where a sample ends.
            if (race::isSampleTick(tick)) {
                ASSERT_EQ(ghostPath[k], made.replayed[k]) << "tick " << tick;
                worst = std::max(worst, std::max(ghostPath[k].x - made.path[k].x, ghostPath[k].y - made.path[k].y));
                EXPECT_GE(ghostPath[k].x - made.path[k].x, -1e-6) << "tick " << tick;
                EXPECT_GE(ghostPath[k].y - made.path[k].y, -1e-6) << "tick " << tick;
            }
        }
        EXPECT_LT(worst, 0.01 + 1e-6) << "track " << track;
        // It counts the same laps: each line crossing within the two ticks by which a three-tick
        // sample may take the car over a line early or late.
        ASSERT_EQ(challenge.recordedLines.size(), made.playerLines.size());
        for (std::size_t lap = 1; lap < made.playerLines.size(); ++lap) {
            const int recorded = challenge.recordedLines[lap] - challenge.recordedLines[0];
            const int original = made.playerLines[lap] - made.playerLines[0];
            EXPECT_NEAR(recorded, original, 2) << "crossing " << lap;
        }
        EXPECT_EQ(challenge.multiresult, "7,me");
    }
}

// The recorded car is a sensor: driven right onto the player's car it changes nothing of the
// player's run and makes no crash.
TEST(OnlineRun, TheRecordedCarNeverTouchesThePlayersCar) {
    Recording onto;
    for (int i = 0; i < 8; ++i) onto.samples.push_back({0, -10, -90});  // from spot 1 down onto spot 2
    const race::RaceSetup setup = onlineSetup(1, "b", 2);
    std::vector<race::Vec2> paths[2];
    for (int withCar = 0; withCar < 2; ++withCar) {
        race::Race r(setup);
        race::OnlineRun run(r, nullptr, withCar ? std::optional<Recording>(onto) : std::nullopt);
        for (int i = 0; i < race::kStandingStartTicks; ++i) r.tick();
        r.start();
        for (int tick = 0; tick < 300; ++tick) {
            r.tick();
            paths[withCar].push_back(r.player().position());
            for (const race::RaceEvent& e : r.events()) EXPECT_NE(e.type, race::RaceEventType::CrashWithCar);
        }
        if (withCar) {
            EXPECT_NEAR(r.computers().front()->position().y, 265, 1e-3);
        }
    }
    EXPECT_EQ(paths[0], paths[1]);
}

// A recorded car that took the last checkpoint first but stops short of the line still holds
// first place when the player crosses it: the player, having finished, is first all the same.
TEST(OnlineRun, ThePlayerWhoCrossesTheLineFirstIsFirstWhateverThePlaces) {
    const DrivenRace made = drive(onlineSetup(1, "b", 1));
    Recording shortOfTheLine = made.recording;
    const int stopTick = made.finishTick - 6;
    shortOfTheLine.samples.resize(static_cast<std::size_t>(race::kOneTickSamples + (stopTick - race::kOneTickSamples) / 3));

    race::Race r(onlineSetup(1, "b", 2, 3, 1));
    race::OnlineRun run(r, nullptr, shortOfTheLine);
    for (int i = 0; i < race::kStandingStartTicks; ++i) r.tick();
    r.start();
    const race::LapState& recorded = r.computers().front()->lap;
    int recordedCounter = 0, recordedPlace = 0;
    for (int tick = 0; tick < 30 * 600 && !r.playerFinished(); ++tick) {
        recordedCounter = recorded.CheckCounter;
        recordedPlace = recorded.myPosition;
        r.tick();
    }
    ASSERT_TRUE(r.playerFinished());
    ASSERT_EQ(recordedCounter, 1 + 8 * 10 - 1) << "the recorded car waits just before its last line";
    ASSERT_EQ(recordedPlace, 1) << "and holds first place, having taken the last checkpoint first";
    EXPECT_EQ(r.multiresult(), "me,op");
    EXPECT_EQ(r.player().lap.myPosition, 1);
}

TEST(OnlineRun, TheRecordedCarStartsTheClockWhenItCrossesTheLineFirst) {
    const DrivenRace made = drive(onlineSetup(1, "b", 1));
    race::RaceSetup setup = onlineSetup(1, "b", 2);
    setup.autopilot = false;
    race::Race r(setup);
    race::OnlineRun run(r, nullptr, made.recording);
    for (int i = 0; i < race::kStandingStartTicks; ++i) r.tick();
    r.start();
    r.control({.steer = 0, .throttle = -1});  // the player backs away from the line
    for (int tick = 0; tick < 30 * 20 && !r.clockRunning(); ++tick) r.tick();
    ASSERT_TRUE(r.clockRunning());
    EXPECT_EQ(r.computers().front()->lap.Lap, 1);
    EXPECT_EQ(r.player().lap.Lap, 0);
}
