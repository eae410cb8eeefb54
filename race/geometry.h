#pragma once
// Plane geometry in world points (x to the right, y downwards) shared by the track data,
// the track world and the autopilot.

#include <cmath>
#include <optional>
#include <vector>

namespace race {

struct Vec2 {
    double x = 0;
    double y = 0;

    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(double k) const { return {x * k, y * k}; }
    Vec2 operator/(double k) const { return {x / k, y / k}; }
    bool operator==(const Vec2&) const = default;
};

// Where a car stands and which way it points: its rotation in degrees as the car holds it.
struct Pose {
    Vec2 at;
    double heading = 0;
};

inline double dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline double cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline double length(Vec2 a) { return std::sqrt(dot(a, a)); }
inline Vec2 normalized(Vec2 a) {
    double len = length(a);
    return len > 0 ? a / len : Vec2{};
}

using Polygon = std::vector<Vec2>;

constexpr double kPi = 3.14159265358979323846;
inline double toRadians(double degrees) { return degrees * kPi / 180.0; }
inline double toDegrees(double radians) { return radians * 180.0 / kPi; }

// Even-odd rule; points exactly on an edge may fall either way.
bool pointInPolygon(const Polygon& polygon, Vec2 p);

// Signed area: positive when the vertices run clockwise on screen (y downwards).
// How far `p` lies from the segment from `a` to `b`.
double distanceToSegment(Vec2 p, Vec2 a, Vec2 b);
double signedArea(const Polygon& polygon);

// True when every turn goes the same way and no three consecutive vertices are collinear.
bool isStrictlyConvex(const Polygon& polygon);

// Distance along the ray origin + t*direction (t > 0) to the farthest crossing of the polygon's
// boundary, if any. For a polygon that is star-shaped around the origin that is the only one.
std::optional<double> rayExit(const Polygon& polygon, Vec2 origin, Vec2 direction);
// The same for the nearest crossing.
std::optional<double> rayHit(const Polygon& polygon, Vec2 origin, Vec2 direction);

}  // namespace race
