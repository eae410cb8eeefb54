#pragma once
// What stands round each track, outside its walls: trees, grandstands, advertising boards and a
// pit lane, placed from the same
// outlines as the walls and from a seed of the track's own, so every build draws them alike and
// none of them ever reaches the asphalt or the wall.

#include <vector>

namespace ct2assets {

constexpr float kWallBand = 13;         // the concrete wall beyond the asphalt and its shadow, points
constexpr float kSceneryClearance = 10;  // further room kept free between the wall and any scenery

struct Tree {
    float x, y, radius;  // world points
};

struct Stand {
    float x, y, w, h;  // top-left corner and size, world points; the seats face the track
    bool facesDown;    // the track lies below it (a stand above the top straight)
};

struct Board {
    float x, y, w, h;  // top-left corner and size, world points
};

struct Scenery {
    std::vector<Tree> trees;
    std::vector<Stand> stands;
    std::vector<Board> banners;  // advertising boards in front of the stands
    std::vector<Board> pits;     // the pit lane with its wall and garages, in the infield by the line
};

// Scenery of track 1..10 (empty for any other number), worked out once per track.
const Scenery& sceneryOf(int track);

// Distance in points from a world point to the nearest edge of the track's drivable surface.
float distanceToTrackEdge(int track, float x, float y);

}  // namespace ct2assets
