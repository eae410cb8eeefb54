#pragma once
// Generators for the closed convex outlines the tracks are drawn from. Every outline is
// returned as a polygon in world points, running clockwise on screen.

#include "race/geometry.h"

namespace race {

// A superellipse with its own extent on each side of its centre and its own exponent in each
// quadrant: exponent 2 gives an ellipse quarter, larger exponents squarer corners and longer
// straights. The quadrants meet with a common tangent, so the outline stays smooth.
struct SuperOval {
    double cx = 1000, cy = 500;
    double left = 0, right = 0, top = 0, bottom = 0;
    double topLeft = 2, topRight = 2, bottomLeft = 2, bottomRight = 2;
};
Polygon superOval(const SuperOval& oval, int samples);

// Two half circles of one radius joined by straights: the outline of a paper clip.
Polygon stadium(double leftCentreX, double rightCentreX, double cy, double radius, int samplesPerEnd);

// A convex control polygon with its corners rounded off by repeated corner cutting.
Polygon rounded(const Polygon& control, int iterations);

// Drops vertices that lie within `tolerance` points of the chord of their neighbours.
Polygon simplified(const Polygon& polygon, double tolerance);

// The same polygon running clockwise on screen.
Polygon clockwise(Polygon polygon);

}  // namespace race
