/*
 * Rebuilds a car's path from a recording and works out which sensor lines its body meets along the
 * way. rebuildPath adds up the samples' steps into points with ticks, and touchesAlong takes such
 * a path and tests each stretch against each line. Since the path holds no points for the ticks
 * between two samples, a touch is reported as a range of ticks, and those in between are tested
 * with a wider margin.
 */
#include "race/sim/recorded_path.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "race/sim/track_world.h"

namespace race {

namespace {

// A car's body and a line touch once they come this close: each shape carries a skin of 0.01 m.
constexpr double kTouchSkin = 0.6;
// Between two samples of three ticks the car's real path bows away from the straight line the
// samples give; a turn of 27 degrees over three ticks at top speed bows it by less than this.
constexpr double kBowOfThreeTicks = 4;

using Quad = std::array<Vec2, 4>;

Vec2 rotated(Vec2 v, double degrees) {
    const double r = toRadians(degrees);
    const double c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Quad carOutline(const CarClassData& car, Vec2 at, double heading) {
    Quad outline;
    for (int i = 0; i < 4; ++i) outline[i] = at + rotated(car.body[i], heading);
    return outline;
}

Quad lineOutline(const SensorLine& line) {
    const double l = line.length / 2, w = line.width / 2;
    const Quad corners{{{-l, -w}, {l, -w}, {l, w}, {-l, w}}};
    Quad outline;
    for (int i = 0; i < 4; ++i) outline[i] = line.centre + rotated(corners[i], line.rotation);
    return outline;
}

// How far apart two convex quads are along the axis that separates them best; negative when
// they overlap. Never more than their true distance.
double separation(const Quad& a, const Quad& b) {
    double best = -1e300;
    auto along = [&best](const Quad& from, const Quad& other) {
        for (int i = 0; i < 4; ++i) {
            const Vec2 edge = from[(i + 1) % 4] - from[i];
            const Vec2 normal = normalized(Vec2{edge.y, -edge.x});
            double lowFrom = 1e300, highFrom = -1e300, lowOther = 1e300, highOther = -1e300;
            for (const Vec2& p : from) {
                lowFrom = std::min(lowFrom, dot(normal, p));
                highFrom = std::max(highFrom, dot(normal, p));
            }
            for (const Vec2& p : other) {
                lowOther = std::min(lowOther, dot(normal, p));
                highOther = std::max(highOther, dot(normal, p));
            }
            // The gap may lie on either side, so the direction of the normal does not matter.
            // Spans 0 to 2 and 5 to 6 give max(5 - 2, 0 - 6) = 3.
            best = std::max(best, std::max(lowOther - highFrom, lowFrom - highOther));
        }
    };
    along(a, b);
    along(b, a);
    return best;
}

double distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    // The floor on the divisor covers a car that has not moved: t becomes 0 and the result is the
    // distance to a.
    const double t = std::clamp(dot(p - a, ab) / std::max(dot(ab, ab), 1e-12), 0.0, 1.0);
    return length(p - (a + ab * t));
}

}  // namespace

Vec2 recordedStartSpot(int track, int startSide) { return TrackWorld::onlineSpot(track, startSide == 1 ? 2 : 1); }

std::vector<PathPoint> rebuildPath(const Recording& recording, Vec2 start, double heading) {
    std::vector<PathPoint> path;
    path.reserve(recording.samples.size() + 1);
    path.push_back({0, start, heading});
    Vec2 at = start;
    int tick = 0;
    for (const Sample& sample : recording.samples) {
        tick += tick < kOneTickSamples ? 1 : kTicksPerLateSample;
        // Samples hold the previous position minus the new one, hence the subtraction: from x 100,
        // a dx of -4 leads to 104.
        at = {at.x - sample.dx, at.y - sample.dy};
        path.push_back({tick, at, sample.heading});
    }
    return path;
}

double reachOf(CarClass carClass) {
    double reach = 0;
    for (Vec2 corner : classData(carClass).body) reach = std::max(reach, length(corner));
    return reach;
}

std::vector<SensorTouch> touchesAlong(const std::vector<PathPoint>& path, const std::vector<SensorLine>& lines, CarClass carClass) {
    const CarClassData& car = classData(carClass);
    const double carReach = reachOf(carClass);
    std::vector<Quad> outlines;
    for (const SensorLine& line : lines) outlines.push_back(lineOutline(line));
    std::vector<bool> touching(lines.size(), false);
    std::vector<SensorTouch> touches;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const PathPoint& from = path[i - 1];
        const PathPoint& to = path[i];
        const int ticks = to.tick - from.tick;
        for (std::size_t l = 0; l < lines.size(); ++l) {
            const double nearEnough = lines[l].length / 2 + carReach + kBowOfThreeTicks + kTouchSkin;
            // A cheap test spares far lines the outline work. It also clears the mark, so coming
            // back later counts as a new touch.
            if (distanceToSegment(lines[l].centre, from.at, to.at) > nearEnough) {
                touching[l] = false;
                continue;
            }
            const bool atEnd = separation(carOutline(car, to.at, to.heading), outlines[l]) < kTouchSkin;
            bool between = false;
            // With three ticks this tries the points at one and two thirds of the stretch, each
            // with both headings because the true one there is unknown; with a single tick there
            // is nothing to try.
            for (int k = 1; k < ticks && !between; ++k) {
                const Vec2 at = from.at + (to.at - from.at) * (static_cast<double>(k) / ticks);
                for (double heading : {from.heading, to.heading})
                    between = between || separation(carOutline(car, at, heading), outlines[l]) < kTouchSkin + kBowOfThreeTicks;
            }
            if ((atEnd || between) && !touching[l]) touches.push_back({l, i, from.tick + 1, to.tick});
            // Only the sampled end decides whether contact goes on. A touch seen just in between
            // leaves the mark clear, so the next stretch may report the line again.
            touching[l] = atEnd;
        }
    }
    return touches;
}

}  // namespace race
