#pragma once
// Cuts the walls of a track (the world outside its outer boundary, and its infield islands)
// into convex pieces of at most eight vertices, the largest polygon a physics fixture takes.

#include <vector>

#include "race/geometry.h"
#include "race/track_shape.h"

namespace race {

constexpr int kMaxPieceVertices = 8;

// World-point polygons, clockwise on screen: the infield pieces first (the central eight-sided
// piece of the first island leading), then one piece per edge of the outer boundary, each
// reaching out to the edge of the world.
std::vector<Polygon> wallPieces(const TrackShape& shape);

}  // namespace race
