#include "race/recorded_path.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "race/track_world.h"

namespace race {

namespace {

// A car's body and a line touch once they come this close: each shape carries a skin of 0.01 m.
constexpr double kTouchSkin = 0.6;
// Between two samples of three ticks the car's real path bows away from the straight line the
// samples give; a turn of 27 degrees over three ticks at top speed bows it by less than this.
constexpr double kBowOfThreeTicks = 4;

// A convex quad with the unit normals of its edges (edge i runs from corner i to corner i + 1),
// the axes on which a separating-axis test projects.
struct Quad {
    std::array<Vec2, 4> corners;
    std::array<Vec2, 4> normals;
};

Quad withNormals(const std::array<Vec2, 4>& corners) {
    Quad quad{corners, {}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 edge = corners[(i + 1) % 4] - corners[i];
        quad.normals[i] = normalized(Vec2{edge.y, -edge.x});
    }
    return quad;
}

Vec2 rotated(Vec2 v, double degrees) {
    const double r = toRadians(degrees);
    const double c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The car's body turned to a heading, round its centre: moved to a place by `at`.
Quad turnedBody(const CarClassData& car, double heading) {
    std::array<Vec2, 4> corners;
    for (int i = 0; i < 4; ++i) corners[i] = rotated(car.body[i], heading);
    return withNormals(corners);
}

Quad at(const Quad& body, Vec2 place) {
    Quad moved = body;
    for (Vec2& corner : moved.corners) corner = corner + place;
    return moved;
}

Quad lineOutline(const SensorLine& line) {
    const double l = line.length / 2, w = line.width / 2;
    const std::array<Vec2, 4> corners{{{-l, -w}, {l, -w}, {l, w}, {-l, w}}};
    std::array<Vec2, 4> outline;
    for (int i = 0; i < 4; ++i) outline[i] = line.centre + rotated(corners[i], line.rotation);
    return withNormals(outline);
}

// How far apart two convex quads are along the axis that separates them best; negative when
// they overlap. Never more than their true distance.
double separation(const Quad& a, const Quad& b) {
    double best = -1e300;
    auto along = [&best](const Quad& from, const Quad& other) {
        for (const Vec2& normal : from.normals) {
            double lowFrom = 1e300, highFrom = -1e300, lowOther = 1e300, highOther = -1e300;
            for (const Vec2& p : from.corners) {
                lowFrom = std::min(lowFrom, dot(normal, p));
                highFrom = std::max(highFrom, dot(normal, p));
            }
            for (const Vec2& p : other.corners) {
                lowOther = std::min(lowOther, dot(normal, p));
                highOther = std::max(highOther, dot(normal, p));
            }
            best = std::max(best, std::max(lowOther - highFrom, lowFrom - highOther));
        }
    };
    along(a, b);
    along(b, a);
    return best;
}

}  // namespace

Vec2 recordedStartSpot(int track, int startSide) { return TrackWorld::onlineSpot(track, otherGridSpot(startSide)); }

std::vector<PathPoint> rebuildPath(const Recording& recording, Vec2 start, double heading) {
    std::vector<PathPoint> path;
    path.reserve(recording.samples.size() + 1);
    path.push_back({{start, heading}, 0});
    Vec2 at = start;
    int tick = 0;
    for (const Sample& sample : recording.samples) {
        tick += tick < kOneTickSamples ? 1 : kTicksPerLateSample;
        at = {at.x - sample.dx, at.y - sample.dy};
        path.push_back({{at, sample.heading}, tick});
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
    // The body turned to the headings of the sample's two ends, found once a line is near; the
    // end of one sample is the start of the next.
    std::optional<Quad> fromBody, toBody;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const PathPoint& from = path[i - 1];
        const PathPoint& to = path[i];
        const int ticks = to.tick - from.tick;
        fromBody = std::move(toBody);
        toBody.reset();
        for (std::size_t l = 0; l < lines.size(); ++l) {
            const double nearEnough = lines[l].length / 2 + carReach + kBowOfThreeTicks + kTouchSkin;
            if (distanceToSegment(lines[l].centre, from.at, to.at) > nearEnough) {
                touching[l] = false;
                continue;
            }
            if (!fromBody) fromBody = turnedBody(car, from.heading);
            if (!toBody) toBody = to.heading == from.heading ? *fromBody : turnedBody(car, to.heading);
            const bool atEnd = separation(at(*toBody, to.at), outlines[l]) < kTouchSkin;
            bool between = false;
            for (int k = 1; k < ticks && !between; ++k) {
                const Vec2 place = from.at + (to.at - from.at) * (static_cast<double>(k) / ticks);
                for (const Quad* body : {&*fromBody, &*toBody})
                    between = between || separation(at(*body, place), outlines[l]) < kTouchSkin + kBowOfThreeTicks;
            }
            if ((atEnd || between) && !touching[l]) touches.push_back({l, i, from.tick + 1, to.tick});
            touching[l] = atEnd;
        }
    }
    return touches;
}

}  // namespace race
