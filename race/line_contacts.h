#pragma once
// Whether a car's body overlaps the lines of a track at a given place, worked out the way the
// physics world reports a sensor contact (the same shapes from the same float conversions), but
// without a world: for following a car's path tick by tick, as the recorded car of a challenge
// will drive it.

#include <memory>

#include "race/car_classes.h"
#include "race/geometry.h"

namespace race {

class LineContacts {
public:
    // The start/finish line and the checkpoints of track 1..10, and the body of `carClass`.
    LineContacts(int track, CarClass carClass);
    ~LineContacts();
    LineContacts(const LineContacts&) = delete;
    LineContacts& operator=(const LineContacts&) = delete;

    int lineCount() const;
    // The id of line `index` (0 is the start/finish line, 1..7 the checkpoints), in lap order.
    int lineId(int index) const;
    // Whether the car's body, centred at `at` and turned `heading` degrees, overlaps line `index`.
    bool touches(Vec2 at, double heading, int index) const;

private:
    struct Shapes;
    std::unique_ptr<Shapes> shapes_;
};

}  // namespace race
