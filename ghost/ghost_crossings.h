#pragma once
// When the recorded car of a challenge crosses each line, worked out from its recording alone,
// before the race: the live gap compares the player's crossings with these as they happen, so
// it can show the player ahead at a checkpoint the recorded car has not reached yet.
//
// The crossings follow the race's own rules to the tick: the car is moved along its path exactly
// as the replay moves it, and its crossings are those the race would count (race::crossingTicks). The
// recording check's path has one point a sample and so knows a later crossing only to within
// three ticks; the gap wants the very tick on which the race will count it. Plain C++, no display.

#include <optional>
#include <vector>

#include "race/recording.h"
#include "race/car_classes.h"

namespace ghost {

// Where the recorded car starts and which body it has.
struct GhostStart {
    int track = 1;
    int spot = 1;  // its grid spot, 1 or 2: the other one than the challenger's
    race::CarClass carClass = race::CarClass::Sprint;
};

// The racing ticks (the first tick after the start is 1, paused ticks left out) on which the
// recorded car crossed the lines in sequence: the first crossing of the start/finish line, which
// begins lap 1, then checkpoints 1 to 7, the start/finish line again, and so on up to the finish.
struct GhostCrossings {
    std::vector<int> ticks;

    // The tick of the crossing after which a car's `CheckCounter` reads `checkCounter` (1 the
    // first start/finish crossing); nothing when the recorded car never got that far.
    std::optional<int> tickOf(int checkCounter) const;
    // The tick of line `line` (0 the start/finish line, 1..7 the checkpoints) on lap `lap`, from
    // 1; the finish is line 0 of lap laps + 1.
    std::optional<int> tickAt(int lap, int line) const;
};

// The recorded car's place on every racing tick: index k is tick k + 1. It ends where the samples
// run out.
std::vector<race::Pose> recordedPath(const race::Recording& recording, const GhostStart& start);

// The crossings of a path of that car over `laps` laps on the start's track.
GhostCrossings crossingsAlong(const std::vector<race::Pose>& path, const GhostStart& start, int laps);

// Both in one: what the live gap of a challenge needs.
GhostCrossings ghostCrossings(const race::Recording& recording, const GhostStart& start, int laps);

}  // namespace ghost
