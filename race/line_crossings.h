#pragma once
// When a car moved along a path, tick by tick, crosses the lines of its track: the ticks on which
// the race itself would count them. A line counts on the tick on which the car's body starts to
// overlap it, as the physics world reports a sensor contact (the same shapes, the same float
// conversions), and only the line that is due counts.

#include <cstddef>
#include <vector>

#include "race/car_classes.h"
#include "race/geometry.h"

namespace race {

// `path`: the car's pose on every racing tick, index k being tick k + 1; `start`: where it stood
// before the first. The ticks of the crossings in sequence (the first crossing of the start/finish
// line, then checkpoints 1 to 7, the line again, ...), at most `wanted` of them.
std::vector<int> crossingTicks(const std::vector<Pose>& path, Pose start, int track, CarClass carClass,
                               std::size_t wanted);

}  // namespace race
