#pragma once
// A track seen as one lane: stations every few points along the middle of the surface, in
// driving order, each with the infield-side and outside-wall-side points of its cross section.
// The path data of the authored tracks are laid out on it, and the autopilot drives by it.

#include <cstddef>
#include <vector>

#include "race/geometry.h"
#include "race/track_shape.h"

namespace race {

struct LaneStation {
    Vec2 inner;      // on the infield's edge
    Vec2 outer;      // on the outer wall
    Vec2 mid;
    Vec2 tangent;    // unit, driving direction
    double s = 0;    // distance along the middle from the start, points
    double heading = 0;  // of the tangent in degrees (atan2 on screen), unwrapped: 180 at the start
};

class TrackLane {
public:
    // Stations start on the ray from the hub through `start` and run round once.
    TrackLane(const TrackShape& shape, Vec2 start);

    const std::vector<LaneStation>& stations() const { return stations_; }
    double length() const { return length_; }

    // Point at distance s (wrapped round the lap) and lateral fraction u (0 infield, 1 wall).
    Vec2 at(double s, double u) const;
    const LaneStation& station(double s) const;
    // Index of the station nearest p, searched within `window` stations either side of `hint`.
    std::size_t nearest(Vec2 p, std::size_t hint, std::size_t window) const;
    std::size_t nearest(Vec2 p) const;
    // The first station at or after distance `from` whose heading has come down to `heading`.
    double distanceAtHeading(double heading, double from = 0) const;

private:
    std::vector<LaneStation> stations_;
    double length_ = 0;
};

// The lane of track 1..10 (built once); track numbers outside that range give track 1's.
const TrackLane& trackLane(int track);

// The centre of the start/finish line of a track.
Vec2 startFinishCentre(int track);

}  // namespace race
