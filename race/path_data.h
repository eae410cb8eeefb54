#pragma once
// The path data of the ten tracks: the start points and racing points of the two racing lines
// with their sensor lines, and the seven checkpoint lines. Lists are 0-based here; the record
// that the game's tables call number k is element k-1.

#include <array>
#include <string_view>
#include <vector>

namespace race {

struct PathRecord {
    double x = 0;          // world point, or offset from the matching point for a sensor
    double y = 0;
    double rotation = 0;   // degrees, clockwise; sensor and checkpoint records only
    bool onStraight = false;  // race sensor records only
};

struct LinePath {
    std::vector<PathRecord> pointsStart;  // 2 start points
    std::vector<PathRecord> checksStart;  // their sensors
    std::vector<PathRecord> points;       // 6 race points in driving order
    std::vector<PathRecord> checks;       // their sensors
};

struct TrackPaths {
    std::array<LinePath, 2> lines;        // line 1 (inner) and line 2 (outer)
    std::vector<PathRecord> checkPoints;  // 7 checkpoint lines (centre and rotation)
};

// All path data of track 1..10; empty lists for any other number.
const TrackPaths& trackPaths(int track);

// One list by its key: "PointsStart1", "PointsStart2", "ChecksStart1", "ChecksStart2",
// "Points1", "Points2", "Checks1", "Checks2", "CheckPoints". An unknown key or a track
// outside 1..10 gives an empty list.
std::vector<PathRecord> getData(int track, std::string_view key);

}  // namespace race
