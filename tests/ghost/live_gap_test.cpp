// The recorded car's line crossings worked out from its recording, and the live gap built on
// them, against whole autopilot races.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "ghost/live_gap.h"
#include "racing/car_pictures.h"
#include "race/online_run.h"
#include "online_runs.h"

namespace {

using ghost_test::onlineSetup;

using race::Recording;

struct DrivenRace {
    Recording recording;
    std::vector<int> playerCrossings;  // racing tick of each line the player crossed in sequence
    std::vector<int> recordedLines;    // race-clock ticks of the recorded car's start/finish crossings
                                       // up to the player's finish
};

DrivenRace drive(const race::RaceSetup& setup, std::optional<Recording> against = std::nullopt) {
    race::Race r(setup);
    DrivenRace run;
    race::OnlineRun online(r, [&](const race::Sample& s) { run.recording.samples.push_back(s); }, std::move(against));
    for (int i = 0; i < race::kStandingStartTicks; ++i) r.tick();
    r.start();
    // Ten laps, then the roll after the finish, which the recording carries too.
    int rollLeft = race::kFinishedRollTicks;
    for (int racing = 1; rollLeft > 0 && racing < 30 * 600; ++racing) {
        r.tick();
        while (static_cast<int>(run.playerCrossings.size()) < r.player().lap.CheckCounter)
            run.playerCrossings.push_back(online.recorder().ticks());
        if (r.playerFinished()) {
            if (run.recordedLines.empty()) run.recordedLines = r.lineTicks(1);
            --rollLeft;
        }
    }
    return run;
}

constexpr int kCrossings = race::kOnlineLaps * race::kLineCount + 1;

// The sample that carries racing tick `tick`.
std::size_t sampleOf(int tick) {
    if (tick <= race::kOneTickSamples) return static_cast<std::size_t>(tick - 1);
    return static_cast<std::size_t>(race::kOneTickSamples + (tick - race::kOneTickSamples - 1) / 3);
}

// The same run one second slower on every lap: ten three-tick samples of standing still just
// after each lap begins (in the three-tick part of the recording, where a sample is three ticks).
Recording slowerByASecondALap(const Recording& run, const ghost::GhostCrossings& crossings) {
    std::vector<std::size_t> stops;
    for (int lap = 1; lap <= race::kOnlineLaps; ++lap)
        stops.push_back(std::max<std::size_t>(sampleOf(*crossings.tickAt(lap, 0)) + 1, race::kOneTickSamples));
    Recording slower;
    for (std::size_t i = 0; i < run.samples.size(); ++i) {
        for (std::size_t stop : stops)
            if (stop == i)
                for (int k = 0; k < 10; ++k) slower.samples.push_back({0, 0, run.samples[i - 1].heading});
        slower.samples.push_back(run.samples[i]);
    }
    return slower;
}

struct TrackCase {
    int track;
    const char* classCode;
};
const TrackCase kTracks[] = {{1, "b"}, {6, "s"}};

}  // namespace

// Worked out from the recording alone, the recorded car's crossings fall on exactly the ticks on
// which the race itself counts them when it replays that recording.
TEST(GhostCrossings, AreTheCrossingsTheRaceCountsForTheReplayedCar) {
    for (const TrackCase& c : kTracks) {
        SCOPED_TRACE(c.track);
        const DrivenRace made = drive(onlineSetup(c.track, c.classCode, 1, 1));
        const int recordedClass = racing::classIndexOf(c.classCode);
        // The challenger drives the slowest car, so the recorded car gets to finish.
        const DrivenRace challenge = drive(onlineSetup(c.track, "s", 2, recordedClass, 1), made.recording);

        const ghost::GhostStart start{c.track, 1, *race::classFromIndex(recordedClass)};
        const ghost::GhostCrossings crossings = ghost::ghostCrossings(made.recording, start, race::kOnlineLaps);
        ASSERT_EQ(crossings.ticks.size(), static_cast<std::size_t>(kCrossings));
        EXPECT_TRUE(std::is_sorted(crossings.ticks.begin(), crossings.ticks.end()));
        ASSERT_EQ(challenge.recordedLines.size(), static_cast<std::size_t>(race::kOnlineLaps + 1));
        for (int lap = 1; lap <= race::kOnlineLaps + 1; ++lap) {
            const int counted = challenge.recordedLines[lap - 1] - challenge.recordedLines[0];
            EXPECT_EQ(*crossings.tickAt(lap, 0) - *crossings.tickAt(1, 0), counted) << "lap " << lap;
        }
        EXPECT_FALSE(crossings.tickOf(kCrossings + 1));
        EXPECT_FALSE(crossings.tickAt(race::kOnlineLaps + 1, 1));
    }
}

// Against a recording of the very run the player drives, the gap at every line is nil to the
// tick; against the same run a second slower on every lap it grows by a second a lap, and the
// last reading is the finish.
TEST(LiveGap, FollowsTheRecordedRunLineByLine) {
    for (const TrackCase& c : kTracks) {
        SCOPED_TRACE(c.track);
        const DrivenRace made = drive(onlineSetup(c.track, c.classCode, 1, 1));
        ASSERT_EQ(made.playerCrossings.size(), static_cast<std::size_t>(kCrossings));
        const ghost::GhostStart start{c.track, 1, *race::classFromIndex(racing::classIndexOf(c.classCode))};
        const ghost::GhostCrossings same = ghost::ghostCrossings(made.recording, start, race::kOnlineLaps);
        ASSERT_GT(*same.tickAt(1, 1), (race::kOneTickSamples + 3)) << "lap 1 must begin before its stop";
        const Recording slower = slowerByASecondALap(made.recording, same);

        struct Case {
            const char* what;
            Recording against;
            int ticksPerLap;
        };
        for (const Case& run : {Case{"the same run", made.recording, 0}, Case{"a second a lap slower", slower, 30}}) {
            SCOPED_TRACE(run.what);
            ghost::LiveGap gap(ghost::ghostCrossings(run.against, start, race::kOnlineLaps), race::kOnlineLaps);
            int worst = 0, readings = 0;
            std::optional<ghost::GapReading> last;
            for (int n = 1; n <= kCrossings; ++n) {
                const auto reading = gap.update(n, made.playerCrossings[static_cast<std::size_t>(n - 1)]);
                ASSERT_TRUE(reading) << "crossing " << n;
                const int lapsDone = (n - 1 + race::kLineCount - 1) / race::kLineCount;
                worst = std::max(worst, std::abs(reading->ticks + run.ticksPerLap * lapsDone));
                ++readings;
                last = reading;
                EXPECT_FALSE(gap.update(n, made.playerCrossings[static_cast<std::size_t>(n - 1)] + 1))
                    << "one reading a crossing";
            }
            EXPECT_LE(worst, 1);
            EXPECT_EQ(readings, kCrossings);
            EXPECT_TRUE(last->finish);
            EXPECT_NEAR(last->ticks, -10 * run.ticksPerLap, 1);
        }
    }
}

TEST(LiveGap, ReadsAsTheRaceShowsIt) {
    EXPECT_EQ(ghost::gapText(-13), "-0.43 s");
    EXPECT_EQ(ghost::gapText(9), "+0.30 s");
    EXPECT_EQ(ghost::gapText(0), "0.00 s");
    EXPECT_EQ(ghost::gapText(300), "+10.00 s");
    // No reading past the end of a recording that stops short.
    ghost::LiveGap gap(ghost::GhostCrossings{{40, 90}}, race::kOnlineLaps);
    EXPECT_EQ(gap.update(1, 38)->ticks, -2);
    EXPECT_EQ(gap.update(2, 95)->ticks, 5);
    EXPECT_FALSE(gap.update(3, 140));
    EXPECT_EQ(gap.last()->crossing, 2);
}
