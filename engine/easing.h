/*
 * Gives pure curves for animation: the "in" ones start slowly, the "out" ones end slowly and the
 * "inOut" ones do both.
 */
#pragma once
#include <cmath>

namespace engine::easing {

// Easing curves map elapsed fraction t in [0, 1] to progress in [0, 1].
using Curve = double (*)(double t);

inline double linear(double t) { return t; }
inline double inQuad(double t) { return t * t; }
inline double outQuad(double t) { return t * (2 - t); }
inline double inOutQuad(double t) { return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t; }
// Pinned at 0, where the power alone would give about 0.001.
inline double inExpo(double t) { return t <= 0 ? 0 : std::pow(2.0, 10 * (t - 1)); }
inline double outExpo(double t) { return t >= 1 ? 1 : 1 - std::pow(2.0, -10 * t); }
inline double inOutExpo(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return t < 0.5 ? std::pow(2.0, 20 * t - 10) / 2 : (2 - std::pow(2.0, -20 * t + 10)) / 2;
}
// Overshoots before settling at 1: t = 0.5 already gives about 1.09.
inline double outBack(double t) {
    const double c1 = 1.70158, c3 = c1 + 1;
    return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
}

}  // namespace engine::easing
