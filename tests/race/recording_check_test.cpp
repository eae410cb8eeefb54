#include "race/recording_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "race/drivability.h"
#include "race/race_clock.h"
#include "race/track_shape.h"

#include "recorded_runs.h"

namespace race {
namespace {

constexpr CarClass kClasses[] = {CarClass::Midget, CarClass::Modified, CarClass::LateModel, CarClass::Sprint};

std::string nameOf(const RecordedRun& run, bool lateReacting) {
    return "track " + std::to_string(run.published.track) + ", class " + std::to_string(run.published.carClass) +
           ", start side " + std::to_string(run.published.startSide) + (lateReacting ? ", late-reacting player" : "");
}

// Every run the autopilot records, and a late-reacting player's runs full of wall contacts, are
// accepted; the excesses over push and steering they show are what the check's margins are set
// from, so they are printed.
TEST(RecordingCheck, AcceptsEveryRealRunAndPrintsTheMeasuredMargins) {
    // Starts far below zero so that a negative excess also replaces it; a start at 0 would hide
    // how much room is left.
    PathExcess most{-1e9, -1e9, -1e9};
    auto check = [&most](const RecordedRun& run, bool lateReacting) {
        // A failed ASSERT leaves only this lambda, so the loops go on with the next run.
        ASSERT_TRUE(run.finished) << nameOf(run, lateReacting);
        const CarClass carClass = static_cast<CarClass>(run.published.carClass);
        const auto path = rebuildPath(run.recording, recordedStartSpot(run.published.track, run.published.startSide));
        const PathExcess excess = measureExcess(path, run.published.track, carClass);
        most = {std::max(most.speed, excess.speed), std::max(most.turn, excess.turn),
                std::max(most.turnAfterWallContact, excess.turnAfterWallContact)};
        const RecordingVerdict verdict = checkRecording(recordingText(run.recording), run.published);
        EXPECT_TRUE(verdict.accepted()) << nameOf(run, lateReacting) << ": " << verdict.reason;
    };
    int wallContacts = 0;
    for (int track = 1; track <= kTrackCount; ++track) {
        for (CarClass carClass : kClasses) {
            for (int spot : {1, 2}) check(recordRun(track, carClass, spot), false);
            const RecordedRun late = recordRun(track, carClass, 1, lateReactingPlayer(track, 5));
            check(late, true);
            wallContacts += late.wallContacts;
        }
    }
    EXPECT_GT(wallContacts, 1000);
    std::printf("largest excess: speed %.3f points a tick, turn %.3f degrees a sample, %.3f after a wall contact\n", most.speed,
                most.turn, most.turnAfterWallContact);
}

// Places of the car after each sample (index 0: the start spot), and a recording that drives
// through given places, written as the game writes them.
std::vector<Vec2> placesOf(const RecordedRun& run) {
    std::vector<Vec2> places;
    for (const PathPoint& p : rebuildPath(run.recording, recordedStartSpot(run.published.track, run.published.startSide)))
        places.push_back(p.at);
    return places;
}

// Each sample is measured from the place a replay has reached, not from the previous entry of
// places. What one cut leaves off thus goes into the next difference instead of adding up over the
// race. Places must not be empty, and headings needs an entry for every place after the first.
Recording throughPlaces(const std::vector<Vec2>& places, const std::vector<double>& headings) {
    Recording recording;
    Vec2 replayed = places.front();
    for (std::size_t i = 1; i < places.size(); ++i) {
        const Sample sample{cutToHundredths(replayed.x - places[i].x), cutToHundredths(replayed.y - places[i].y), headings[i - 1]};
        replayed = {replayed.x - sample.dx, replayed.y - sample.dy};
        recording.samples.push_back(sample);
    }
    return recording;
}

std::vector<double> headingsOf(const Recording& recording) {
    std::vector<double> headings;
    for (const Sample& s : recording.samples) headings.push_back(s.heading);
    return headings;
}

// The sample (index into placesOf) at which a counted line was touched, on lap `lap` (1..10):
// line 0 there is the line that starts the lap.
std::size_t sampleOfLine(const RecordedRun& run, int lap, int line) {
    const auto path = rebuildPath(run.recording, recordedStartSpot(run.published.track, run.published.startSide));
    const auto lines = countedLines(path, run.published.track, static_cast<CarClass>(run.published.carClass));
    const int tick = lines.at(static_cast<std::size_t>((lap - 1) * kLineCount + line)).latestTick;
    const auto at = std::find_if(path.begin(), path.end(), [tick](const PathPoint& p) { return p.tick == tick; });
    return static_cast<std::size_t>(at - path.begin());
}

// Turns the moves of samples [from, to) by `degrees`: the car crabs sideways at its own speed.
void turnMoves(std::vector<Vec2>& places, std::size_t from, std::size_t to, double degrees) {
    const double r = toRadians(degrees);
    std::vector<Vec2> moves;
    for (std::size_t i = 1; i < places.size(); ++i) moves.push_back(places[i] - places[i - 1]);
    // moves[i - 1] leads to place i, so from must be at least 1. Rotation keeps the length of a
    // move, and with it the speed.
    for (std::size_t i = from; i < to; ++i) {
        const Vec2 m = moves[i - 1];
        moves[i - 1] = {m.x * std::cos(r) - m.y * std::sin(r), m.x * std::sin(r) + m.y * std::cos(r)};
    }
    // Summing up again from the start shifts everything after the turned stretch, while the moves
    // there stay as they were.
    for (std::size_t i = 1; i < places.size(); ++i) places[i] = places[i - 1] + moves[i - 1];
}

struct Forgery {
    const char* what;
    RecordingFault fault;
    std::function<void(RecordedRun&)> forge;
};

TEST(RecordingCheck, ForgedRecordingsAreRefusedForWhatIsWrongWithThem) {
    const RecordedRun real = recordRun(1, CarClass::Sprint, 1, nullptr, 7);
    ASSERT_TRUE(real.finished);
    const Forgery forgeries[] = {
        {"the real run", RecordingFault::None, [](RecordedRun&) {}},
        {"the real run, with no time to check", RecordingFault::None, [](RecordedRun& run) { run.published.raceTime.reset(); }},
        {"displacements scaled by 1.3", RecordingFault::TooFast,
         [](RecordedRun& run) {
             for (Sample& s : run.recording.samples) s.dx *= 1.3, s.dy *= 1.3;
         }},
        {"displacements scaled by 1.3 from lap 2 on", RecordingFault::TooFast,
         [](RecordedRun& run) {
             for (std::size_t i = sampleOfLine(run, 2, 0); i < run.recording.samples.size(); ++i)
                 run.recording.samples[i].dx *= 1.3, run.recording.samples[i].dy *= 1.3;
         }},
        {"a lap cut across the infield", RecordingFault::MissedCheckpoint,
         [](RecordedRun& run) {
             std::vector<Vec2> places = placesOf(run);
             std::vector<double> headings = headingsOf(run.recording);
             const std::size_t from = sampleOfLine(run, 3, 1) + 1, to = sampleOfLine(run, 3, 4) - 2;
             for (std::size_t i = from; i < to; ++i) {
                 const double share = static_cast<double>(i - from + 1) / static_cast<double>(to - from + 1);
                 places[i] = places[from - 1] + (places[to] - places[from - 1]) * share;
                 headings[i - 1] = headings[from - 2] + (headings[to - 1] - headings[from - 2]) * share;
             }
             run.recording = throughPlaces(places, headings);
         }},
        {"a path through a wall", RecordingFault::OffTrack,
         [](RecordedRun& run) {
             std::vector<Vec2> places = placesOf(run);
             const std::size_t from = sampleOfLine(run, 3, 4) + 1;
             turnMoves(places, from, from + 4, 45);
             turnMoves(places, from + 4, from + 8, -45);
             run.recording = throughPlaces(places, headingsOf(run.recording));
         }},
        {"nine laps", RecordingFault::TooFewLaps,
         [](RecordedRun& run) { run.recording.samples.resize(sampleOfLine(run, 10, 0) + 10); }},
        {"a lap driven backwards", RecordingFault::DrivenBackwards,
         [](RecordedRun& run) {
             const std::vector<Vec2> places = placesOf(run);
             const std::vector<double> headings = headingsOf(run.recording);
             std::vector<Vec2> forged = places;
             std::vector<double> forgedHeadings = headings;
             const std::size_t a = sampleOfLine(run, 3, 0), b = sampleOfLine(run, 4, 0), n = b - a;
             for (std::size_t j = 0; j <= n; ++j) {
                 const double share = static_cast<double>(j) / static_cast<double>(n);
                 const Vec2 gap = places[a] - places[b];
                 forged[a + j] = places[b - j] + gap * (1 - 2 * share);
                 if (j > 0) forgedHeadings[a + j - 1] = headings[b - j - 1];
             }
             run.recording = throughPlaces(forged, forgedHeadings);
         }},
        {"a claimed time 2 s lower", RecordingFault::WrongTime, [](RecordedRun& run) { *run.published.raceTime -= 2; }},
        {"the right path on the wrong track", RecordingFault::MissedCheckpoint, [](RecordedRun& run) { run.published.track = 4; }},
        {"the right path from the wrong start side", RecordingFault::WrongStartSide, [](RecordedRun& run) { run.published.startSide = 1; }},
    };
    for (const Forgery& f : forgeries) {
        RecordedRun run = real;
        f.forge(run);
        const RecordingVerdict verdict = checkRecording(recordingText(run.recording), run.published);
        EXPECT_EQ(verdict.fault, f.fault) << f.what << ": " << verdict.reason;
        EXPECT_EQ(verdict.reason.empty(), f.fault == RecordingFault::None) << f.what;
    }
}

// Every displacement of the samples from `from` on made `factor` times longer, cut as the game cuts.
void speedUp(RecordedRun& run, double factor, std::size_t from = 0, std::size_t samples = SIZE_MAX) {
    for (std::size_t i = from; i < run.recording.samples.size() && i - from < samples; ++i) {
        Sample& s = run.recording.samples[i];
        s.dx = cutToHundredths(s.dx * factor), s.dy = cutToHundredths(s.dy * factor);
    }
}

// Small cheats on the fastest real run, each of which would pay on the fastest-first list, are
// refused by the driving search at the sample no control reaches, or by the race time.
TEST(RecordingCheck, RefusesSmallCheatsOnTheFastestRunNamingTheSample) {
    const RecordedRun real = recordRun(1, CarClass::Sprint, 1);
    ASSERT_TRUE(real.finished);
    const RecordedRun slower = recordRun(1, CarClass::Sprint, 1, nullptr, 7);
    const RecordedRun track10 = recordRun(10, CarClass::Sprint, 1);
    const std::size_t afterTick300 = 51 + (300 - 51) / 3;
    const Forgery cheats[] = {
        {"the whole run sped up x1.005", RecordingFault::NotDrivable, [](RecordedRun& run) { speedUp(run, 1.005); }},
        {"the whole run sped up x1.03", RecordingFault::NotDrivable, [](RecordedRun& run) { speedUp(run, 1.03); }},
        {"sped up x1.05 after tick 300", RecordingFault::NotDrivable, [&](RecordedRun& run) { speedUp(run, 1.05, afterTick300); }},
        {"a claimed time one tick under", RecordingFault::WrongTime, [](RecordedRun& run) { *run.published.raceTime -= 1 / kTicksPerSecond; }},
        {"a claimed time 0.07 s under", RecordingFault::WrongTime, [](RecordedRun& run) { *run.published.raceTime -= 0.07; }},
        {"one sample moved a point inward", RecordingFault::NotDrivable, [](RecordedRun& run) { run.recording.samples[700].dy -= 1; }},
        {"one sample 1.2 times as long", RecordingFault::NotDrivable,
         [](RecordedRun& run) {
             Sample& s = run.recording.samples[500];
             s.dx = cutToHundredths(s.dx * 1.2), s.dy = cutToHundredths(s.dy * 1.2);
         }},
        {"a heading turned a whole turn on", RecordingFault::NotDrivable, [](RecordedRun& run) { run.recording.samples[800].heading += 360; }},
        {"the later laps of a slower car's run", RecordingFault::TurnsTooFast,
         [&](RecordedRun& run) {
             const std::size_t cut = run.recording.samples.size() / 2;
             run.recording.samples.resize(cut);
             run.recording.samples.insert(run.recording.samples.end(), slower.recording.samples.begin() + static_cast<std::ptrdiff_t>(cut),
                                          slower.recording.samples.end());
         }},
        {"a run of track 10 published as one of track 1", RecordingFault::NotDrivable, [&](RecordedRun& run) { run.recording = track10.recording; }},
    };
    // The game's own check, within its small budget, refuses them as the race service does.
    for (const bool byTheGame : {false, true}) {
        for (const Forgery& cheat : cheats) {
            RecordedRun run = real;
            cheat.forge(run);
            run.published.byTheGame = byTheGame;
            const RecordingVerdict verdict = checkRecording(recordingText(run.recording), run.published);
            EXPECT_EQ(verdict.fault, cheat.fault) << cheat.what << (byTheGame ? ", by the game" : "") << ": " << verdict.reason;
            if (verdict.fault == RecordingFault::NotDrivable) {
                EXPECT_EQ(verdict.reason.rfind("sample ", 0), 0u) << cheat.what << ": " << verdict.reason;
            }
        }
    }
}

// A late-reacting player's run that scrapes the walls hundreds of times is driven along every
// sample and accepted with its time; sped up by 3% for two seconds from just after a wall
// contact, within the margins of the cheaper checks, it is refused at a sample.
TEST(RecordingCheck, DrivesARunAlongTheWallsAndRefusesItSpedUpFromAWall) {
    const RecordedRun scraping = recordRun(2, CarClass::Modified, 1, lateReactingPlayer(2, 12));
    ASSERT_TRUE(scraping.finished);
    ASSERT_GT(scraping.wallContacts, 200);
    const RecordingVerdict real = checkRecording(recordingText(scraping.recording), scraping.published);
    ASSERT_TRUE(real.accepted()) << real.reason;
    ASSERT_TRUE(real.raceTicks);
    EXPECT_EQ(RaceClock::valueAfter(*real.raceTicks), *scraping.published.raceTime);

    const int wallTick = scraping.wallContactTicks[20];
    ASSERT_GT(wallTick, 51);
    const std::size_t afterTheWall = 51 + static_cast<std::size_t>(wallTick - 51) / 3 + 1;  // a sample every third tick after the 51st
    RecordedRun cheat = scraping;
    speedUp(cheat, 1.03, afterTheWall, 20);
    const RecordingVerdict forged = checkRecording(recordingText(cheat.recording), cheat.published);
    EXPECT_EQ(forged.fault, RecordingFault::NotDrivable) << forged.reason;
    EXPECT_EQ(forged.reason.rfind("sample ", 0), 0u) << forged.reason;
}

// A real run that scrapes the walls needs more of the search than the game gives it: the game
// keeps to the cheaper checks, which accept it, and leaves the last word to the race service.
TEST(RecordingCheck, TheGameLeavesARunTooCostlyForItsBudgetToTheCheaperChecks) {
    const RecordedRun scraping = recordRun(2, CarClass::Sprint, 1, lateReactingPlayer(2, 12));
    ASSERT_TRUE(scraping.finished);
    const int spot = otherGridSpot(scraping.published.startSide);
    const DrivenPath searched = driveAlong(scraping.recording, 2, spot, DrivenCar{CarClass::Sprint},
                                           stepBudget(scraping.recording, kGameStatesSteppedPerTick));
    ASSERT_TRUE(searched.tooCostly) << searched.reason;
    PublishedRun byTheGame = scraping.published;
    byTheGame.byTheGame = true;
    const RecordingVerdict verdict = checkRecording(scraping.recording, byTheGame);
    EXPECT_TRUE(verdict.accepted()) << verdict.reason;
}

// A real run published with the other start side is refused as such on every track, whether the
// car's body would be in a wall from the claimed side or only the driving tells.
TEST(RecordingCheck, RefusesTheOtherStartSideOnEveryTrack) {
    for (int track = 1; track <= kTrackCount; ++track) {
        for (int spot : {1, 2}) {
            RecordedRun run = recordRun(track, CarClass::Sprint, spot);
            run.published.startSide = spot;
            const RecordingVerdict verdict = checkRecording(recordingText(run.recording), run.published);
            EXPECT_EQ(verdict.fault, RecordingFault::WrongStartSide) << "track " << track << ", spot " << spot << ": " << verdict.reason;
        }
    }
}

TEST(RecordingCheck, RefusesTextThatIsNoRaceAndRacesThatDoNotExist) {
    const PublishedRun run{1, 2, 4, 60};
    const std::pair<const char*, RecordingFault> cases[] = {
        {"5,0,-90,3,/", RecordingFault::Unreadable},  // breaks off inside a sample
        {"5,0,-90,", RecordingFault::Unreadable},     // no end marker
        {"/", RecordingFault::TooFewLaps},
        {"0,0,-90,/", RecordingFault::TooFewLaps},
        {"5,0,-90,/", RecordingFault::TooFast},  // no car moves 5 points on its first tick
    };
    for (auto [text, fault] : cases) EXPECT_EQ(checkRecording(text, run).fault, fault) << text;
    // Each entry changes one value of the run above. The text "/" gave TooFewLaps there, so
    // NotARace shows that the published values are judged before the laps.
    for (PublishedRun bad : {PublishedRun{11, 2, 4, 60}, PublishedRun{1, 3, 4, 60}, PublishedRun{1, 2, 5, 60}})
        EXPECT_EQ(checkRecording("/", bad).fault, RecordingFault::NotARace);
}

}  // namespace
}  // namespace race
