#pragma once
// The wall data of the ten tracks in the form the physics loader takes: per track name
// ("track1" .. "track10") an ordered list of polygon fixtures in points relative to the
// world's centre (1000, 500).

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace race {

struct FixtureFilter {
    unsigned categoryBits = 1;
    unsigned maskBits = 65535;
};

struct WallFixture {
    std::string pe_fixture_id;   // unused identifier, always empty
    double density = 2;
    double friction = 0.1;
    double bounce = 0;
    FixtureFilter filter;
    std::vector<double> shape;   // x1, y1, x2, y2, ... of one convex polygon, at most 8 vertices
};

class PhysicsData {
public:
    explicit PhysicsData(double scale);

    // The fixtures of a track by name; an empty list for any other name.
    const std::vector<WallFixture>& get(std::string_view name) const;

private:
    std::map<std::string, std::vector<WallFixture>, std::less<>> tracks_;
};

PhysicsData physicsData(double scale = 1);

}  // namespace race
