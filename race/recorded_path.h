#pragma once
// The path of a recorded car rebuilt from its recording, and the sensor lines its body touches
// on the way. A recording holds the car's place on every tick of its first 51 samples and on
// every third tick after them, so a touch is known to the tick at first and to within three
// ticks later on.

#include <cstddef>
#include <vector>

#include "race/car_classes.h"
#include "race/geometry.h"
#include "race/recording.h"

namespace race {

// Where the car's centre stood and which way it pointed on the racing tick of a sample (the first
// tick after the start is 1).
struct PathPoint : Pose {
    int tick = 0;
};

// Both online cars stand facing the start/finish line before the start.
constexpr double kOnlineStartHeading = -90;
// Where the run of a race published with `startSide` (the spot a challenger takes) started: the
// other spot.
Vec2 recordedStartSpot(int track, int startSide);
// The start spot on tick 0, then one point per sample.
std::vector<PathPoint> rebuildPath(const Recording& recording, Vec2 start, double heading = kOnlineStartHeading);

// A sensor line: a thin rectangle, `length` long along its rotation (degrees, clockwise).
struct SensorLine {
    Vec2 centre;
    double rotation = 0;
    double length = 0;
    double width = 0;
};

// The car's body began to touch line `line` (an index into the lines given) between the samples
// `sample` - 1 and `sample`, on a racing tick from `earliestTick` to `latestTick`.
struct SensorTouch {
    std::size_t line = 0;
    std::size_t sample = 0;
    int earliestTick = 0;
    int latestTick = 0;
};

// Every touch that begins along the path, in path order, as the physics engine reports the
// contacts of a car of the class: a car that stays on a line touches it once. Between samples
// of three ticks a touch is given the benefit of the doubt where the car's path may have bowed.
std::vector<SensorTouch> touchesAlong(const std::vector<PathPoint>& path, const std::vector<SensorLine>& lines, CarClass carClass);

// The farthest a car's body reaches from its centre.
double reachOf(CarClass carClass);

}  // namespace race
