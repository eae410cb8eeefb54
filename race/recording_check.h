#pragma once
// Whether a race recording is a real ten-lap run of the race it is published as. The file says
// nothing of where or when it was made, but its sampling schedule is fixed, so the whole path of
// the recorded car can be rebuilt from its start spot: the check retraces it and refuses a path
// that no car of the class could have driven on that track in the claimed time. Plain C++ with
// no display: the race service, the game and ct2-race share it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "race/car_classes.h"
#include "race/recorded_path.h"
#include "race/recording.h"

namespace race {

// What a recording is published as (the fields of the race list).
struct PublishedRun {
    int track = 1;         // 1..10
    int startSide = 2;     // the spot a challenger takes, 1 or 2; the run itself started from the other
    int carClass = 4;      // class index 1..4
    // Seconds, as the race clock showed it at the finish; none: the time is not checked (the game
    // checks a downloaded race, whose time the service has checked).
    std::optional<double> raceTime;
    int carId = 12;  // 1..12
    // The upgrades the run had, 0 or 10 each; a run published without saying is judged as having both.
    int engineUpgrade = kBestUpgrade;
    int tyreUpgrade = kBestUpgrade;
    // The race service refuses a run whose search for the controls runs out of its budget. The
    // game checks within a small budget and, past it, keeps to the cheaper checks of the path.
    bool byTheGame = false;
};

enum class RecordingFault {
    None,
    NotARace,          // the track, class or start side is not one of the game's
    Unreadable,        // fits no grammar, or is over the size limit
    TooFast,           // a tick moves further than any car of the class can
    TurnsTooFast,      // a tick turns further than steering and a collision can
    MissedCheckpoint,  // a line of the lap is passed by (a shortcut)
    DrivenBackwards,   // the lines come in reverse order
    TooFewLaps,        // ends before ten laps are complete
    WrongStartSide,    // the path fits the other start side
    OffTrack,          // a sample lies outside the track surface, through a wall
    NotDrivable,       // no sequence of the game's controls drives the car along the path
    TooCostly,         // the search for the controls needs more work than any real run does
    WrongTime,         // lap ten ends at another tick than the claimed race time says
};

struct RecordingVerdict {
    RecordingFault fault = RecordingFault::None;
    std::string reason;  // short, for a 422 answer or a trace; empty when accepted
    // Of an accepted run that the car was driven along to its end: its ten laps in ticks, from its
    // first touch of the start/finish line to the touch that ends lap ten.
    std::optional<int> raceTicks;
    bool accepted() const { return fault == RecordingFault::None; }
};

// Accepted, or refused with the first fault found in the order of RecordingFault. `text` is the
// file's bytes; `recording` one already read.
RecordingVerdict checkRecording(std::string_view text, const PublishedRun& run);
RecordingVerdict checkRecording(const Recording& recording, const PublishedRun& run);
// The same for a run whose upgrades are not known (a stored or downloaded race, an older personal
// ghost): refused as not drivable only when no set of upgrades drives it.
RecordingVerdict checkRecordingWithAnyUpgrades(std::string_view text, PublishedRun run);
RecordingVerdict checkRecordingWithAnyUpgrades(const Recording& recording, PublishedRun run);

// A line that counts for the lap, in the order the race counts them (line 0 the start/finish
// line, then checkpoints 1 to 7, then line 0 again, ...): the car's body began to touch it on a
// racing tick from `earliestTick` to `latestTick`. The two are equal on the first 51 samples; a
// later sample covers three ticks, which the file does not tell apart. A race's clock starts at
// the first touch of line 0 and its laps end at every later one.
struct LineTouch {
    int line = 0;
    int earliestTick = 0;
    int latestTick = 0;
};
std::vector<LineTouch> countedLines(const std::vector<PathPoint>& path, int track, CarClass carClass);

// The largest amounts by which a path goes beyond what the car's push and steering explain, before
// any margin: for measuring the margins on real runs.
struct PathExcess {
    double speed = 0;                 // points a tick beyond the fastest a car of the class can be going
    double turn = 0;                  // degrees a sample beyond the fastest steering, away from the walls
    double turnAfterWallContact = 0;  // the same within a few samples of touching a wall
};
PathExcess measureExcess(const std::vector<PathPoint>& path, int track, CarClass carClass);

}  // namespace race
