#pragma once
// The drivable surface of each of the ten tracks in world points (2000 by 1000, origin top
// left, y downwards): the outer boundary and the infield islands inside it. The wall fixtures
// and the track pictures are both made from these outlines, so they always agree.

#include <vector>

#include "race/geometry.h"
#include "race/race_rules.h"

namespace race {

constexpr double kWorldWidth = 2000;
constexpr double kWorldHeight = 1000;

struct TrackShape {
    Polygon outer;                 // convex, clockwise on screen
    std::vector<Polygon> infields; // convex islands, clockwise on screen
    Vec2 hub;                      // a point inside the infield that sees both boundaries whole
    // Vertex indices of the first infield that form its central eight-sided wall piece.
    std::vector<int> infieldCore;
};

bool isValidTrack(int track);

// Shape of track 1..10; an empty shape for any other number.
const TrackShape& trackShape(int track);

// True when (x, y) lies inside the outer boundary and outside every infield island.
bool onTrackSurface(int track, double x, double y);

}  // namespace race
