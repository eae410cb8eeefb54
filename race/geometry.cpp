/*
 * Answers inside, distance, area, convexity and ray questions about polygons whose last vertex
 * joins back to the first. The functions keep no state; the two ray queries share one crossing
 * loop and differ only in the distance they keep.
 */
#include "race/geometry.h"

#include <algorithm>
#include <cstddef>

namespace race {

bool pointInPolygon(const Polygon& polygon, Vec2 p) {
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vec2& a = polygon[i];
        const Vec2& b = polygon[j];
        // A vertex level with p counts as not above it, so two edges meeting there are not both
        // counted when the boundary passes through. Level edges drop out too, which keeps the
        // division below from being by zero.
        if ((a.y > p.y) != (b.y > p.y)) {
            double xCross = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < xCross) inside = !inside;
        }
    }
    return inside;
}

double distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const double len2 = dot(ab, ab);
    // Clamping keeps the nearest point between the ends; a segment of no length gives the distance
    // to `a`.
    const double t = len2 > 0 ? std::clamp(dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    return length(p - (a + ab * t));
}

double signedArea(const Polygon& polygon) {
    double twice = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        // For the corners (0,0), (2,0), (2,1), (0,1) the terms are 0, 2, 2, 0: twice the area of
        // 2.
        twice += cross(polygon[i], polygon[(i + 1) % polygon.size()]);
    }
    return twice / 2;
}

bool isStrictlyConvex(const Polygon& polygon) {
    const std::size_t n = polygon.size();
    if (n < 3) return false;
    int sign = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 e1 = polygon[(i + 1) % n] - polygon[i];
        Vec2 e2 = polygon[(i + 2) % n] - polygon[(i + 1) % n];
        double turn = cross(e1, e2);
        // The limit scales with the edge lengths; the small addend makes a repeated vertex, with
        // turn 0 and length 0, fail as well.
        if (std::fabs(turn) < 1e-9 * (length(e1) * length(e2) + 1e-12)) return false;
        int s = turn > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        if (s != sign) return false;
    }
    return true;
}

namespace {

// Calls `hit(t)` for every crossing of the polygon's boundary at distance t > 0 along the ray.
template <class Hit>
void forEachRayCrossing(const Polygon& polygon, Vec2 origin, Vec2 direction, Hit hit) {
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        Vec2 c = polygon[i];
        Vec2 s = polygon[(i + 1) % polygon.size()] - c;
        double denom = cross(direction, s);
        if (std::fabs(denom) < 1e-12) continue;
        double t = cross(c - origin, s) / denom;
        double u = cross(c - origin, direction) / denom;
        // Both edge ends count, so a ray through a vertex may report it twice, which does not
        // alter a nearest or farthest distance.
        if (t > 0 && u >= 0 && u <= 1) hit(t);
    }
}

}  // namespace

std::optional<double> rayExit(const Polygon& polygon, Vec2 origin, Vec2 direction) {
    std::optional<double> best;
    forEachRayCrossing(polygon, origin, direction, [&](double t) {
        if (!best || t > *best) best = t;
    });
    return best;
}

std::optional<double> rayHit(const Polygon& polygon, Vec2 origin, Vec2 direction) {
    std::optional<double> best;
    forEachRayCrossing(polygon, origin, direction, [&](double t) {
        if (!best || t < *best) best = t;
    });
    return best;
}

}  // namespace race
