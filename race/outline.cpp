/*
 * Builds closed outlines as vertex lists with no repeated end point. The three generators finish
 * through clockwise(), while simplified() only drops vertices and so keeps the winding it is
 * given.
 */
#include "race/outline.h"

#include <algorithm>
#include <cstddef>

namespace race {

namespace {

// Keeps the sign outside the power, because std::pow gives NaN for a negative base with a
// fractional exponent.
double signedPower(double value, double exponent) {
    return value < 0 ? -std::pow(-value, exponent) : std::pow(value, exponent);
}

}  // namespace

Polygon clockwise(Polygon polygon) {
    // Reversing flips the winding but also makes the former last vertex the first.
    if (signedArea(polygon) < 0) std::reverse(polygon.begin(), polygon.end());
    return polygon;
}

Polygon superOval(const SuperOval& oval, int samples) {
    Polygon out;
    out.reserve(samples);
    for (int i = 0; i < samples; ++i) {
        double t = 2 * kPi * i / samples;
        double c = std::cos(t);
        double s = std::sin(t);
        bool rightSide = c >= 0;
        bool lowerSide = s >= 0;
        double exponent = lowerSide ? (rightSide ? oval.bottomRight : oval.bottomLeft)
                                    : (rightSide ? oval.topRight : oval.topLeft);
        double ax = rightSide ? oval.right : oval.left;
        double ay = lowerSide ? oval.bottom : oval.top;
        // Exponent 2 leaves cosine and sine as they are. With exponent 4 at 45 degrees, 0.707 to
        // the power 0.5 is 0.841, which pushes the point out towards the corner.
        out.push_back({oval.cx + ax * signedPower(c, 2 / exponent),
                       oval.cy + ay * signedPower(s, 2 / exponent)});
    }
    return clockwise(out);
}

Polygon stadium(double leftCentreX, double rightCentreX, double cy, double radius, int samplesPerEnd) {
    Polygon out;
    // Both ends of the arc are included, so the straights are simply the edges between the two
    // arcs; samplesPerEnd must be at least 1.
    for (int i = 0; i <= samplesPerEnd; ++i) {  // right end, from the top down
        double a = -kPi / 2 + kPi * i / samplesPerEnd;
        out.push_back({rightCentreX + radius * std::cos(a), cy + radius * std::sin(a)});
    }
    for (int i = 0; i <= samplesPerEnd; ++i) {  // left end, from the bottom up
        double a = kPi / 2 + kPi * i / samplesPerEnd;
        out.push_back({leftCentreX + radius * std::cos(a), cy + radius * std::sin(a)});
    }
    return clockwise(out);
}

Polygon rounded(const Polygon& control, int iterations) {
    Polygon current = control;
    for (int k = 0; k < iterations; ++k) {
        Polygon next;
        next.reserve(current.size() * 2);
        for (std::size_t i = 0; i < current.size(); ++i) {
            Vec2 a = current[i];
            Vec2 b = current[(i + 1) % current.size()];
            // Each edge yields its quarter points and the old corners go: (0,0) to (4,0) gives
            // (1,0) and (3,0). A pass doubles the vertex count.
            next.push_back(a * 0.75 + b * 0.25);
            next.push_back(a * 0.25 + b * 0.75);
        }
        current = std::move(next);
    }
    return clockwise(current);
}

Polygon simplified(const Polygon& polygon, double tolerance) {
    Polygon current = polygon;
    bool changed = true;
    while (changed && current.size() > 3) {
        changed = false;
        // After an erase the next vertex slides into place i and is passed over until the
        // following pass. Tolerance is measured against the current neighbours, not the original
        // outline.
        for (std::size_t i = 0; i < current.size() && current.size() > 3; ++i) {
            Vec2 prev = current[(i + current.size() - 1) % current.size()];
            Vec2 next = current[(i + 1) % current.size()];
            if (distanceToSegment(current[i], prev, next) < tolerance) {
                current.erase(current.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            }
        }
    }
    return current;
}

}  // namespace race
