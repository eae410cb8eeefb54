#include "race/path_data.h"

#include <cmath>
#include <memory>

#include "race/track_lane.h"
#include "race/track_shape.h"

namespace race {

namespace {

// Tracks 1 and 8 share these lines, drawn by hand.
TrackPaths classicPaths() {
    TrackPaths p;
    LinePath& l1 = p.lines[0];
    LinePath& l2 = p.lines[1];
    l1.pointsStart = {{1379, 739}, {1572, 517}};
    l2.pointsStart = {{1420, 807}, {1661, 520}};
    l1.checksStart = {{-40, 0, 90}, {0, 40, 0}};
    l2.checksStart = l1.checksStart;
    l1.points = {{1200, 820}, {1550, 500}, {1360, 360}, {790, 220}, {490, 500}, {650, 650}};
    l2.points = {{1290, 833}, {1550, 550}, {1350, 230}, {750, 180}, {490, 460}, {690, 720}};
    l1.checks = {{-40, 0, 90, false}, {80, 40, 0, false}, {80, -80, 90, true},
                 {40, 0, 90, false},  {0, -40, 0, false}, {-80, 40, 90, true}};
    l2.checks = {{-40, 0, 90, false}, {0, 40, 0, false},  {80, 0, 90, true},
                 {40, 0, 90, false},  {0, -40, 0, false}, {-80, 40, 90, true}};
    p.checkPoints = {{650, 230, 90},  {420, 500, 0},  {650, 770, 90}, {1000, 770, 90},
                     {1400, 770, 90}, {1630, 500, 0}, {1400, 230, 90}};
    return p;
}

// Where the lines of an authored track lie across the lane (0 infield edge, 1 outer wall).
struct LineLayout {
    std::array<double, 6> race;   // race points 1..6
    std::array<double, 2> start;  // start points 1 and 2
};

struct PathLayout {
    std::array<LineLayout, 2> lines = {LineLayout{{0.45, 0.22, 0.18, 0.45, 0.22, 0.18}, {0.35, 0.3}},
                                       LineLayout{{0.72, 0.6, 0.55, 0.72, 0.6, 0.55}, {0.68, 0.62}}};
    double sensorLead = 60;       // a race sensor lies this far before its point
    double turnIn = 20;           // degrees into a turn where its entry point lies
};

double roundedTo(double v) { return std::round(v); }

// Rotation of a sensor line lying across the lane at distance s: perpendicular to the lane.
double acrossRotation(const TrackLane& lane, double s) {
    Vec2 t = lane.station(s).tangent;
    double r = toDegrees(std::atan2(t.x, -t.y));  // normal of the tangent
    while (r > 90) r -= 180;
    while (r <= -90) r += 180;
    return roundedTo(r);
}

PathRecord pointAt(const TrackLane& lane, double s, double u) {
    Vec2 p = lane.at(s, u);
    return {roundedTo(p.x), roundedTo(p.y)};
}

// A sensor line across the lane at distance s, as an offset from `point`.
PathRecord sensorAt(const TrackLane& lane, double s, const PathRecord& point, bool onStraight) {
    Vec2 c = lane.station(s).mid;
    return {roundedTo(c.x) - point.x, roundedTo(c.y) - point.y, acrossRotation(lane, s), onStraight};
}

PathRecord checkPointAt(const TrackLane& lane, double s) {
    Vec2 c = lane.station(s).mid;
    return {roundedTo(c.x), roundedTo(c.y), acrossRotation(lane, s)};
}

// Lays the lines of an authored track out on its lane: entry, middle and exit of each turn,
// the start points at the end of the bottom straight and in the right-hand turn.
TrackPaths laidOut(int track, const PathLayout& layout) {
    const TrackLane& lane = trackLane(track);
    const double turn = layout.turnIn;
    const double leftEntry = lane.distanceAtHeading(180 - turn);
    const double leftMiddle = lane.distanceAtHeading(90, leftEntry);
    const double leftExit = lane.distanceAtHeading(turn, leftMiddle);
    const double rightEntry = lane.distanceAtHeading(-turn, leftExit);
    const double rightMiddle = lane.distanceAtHeading(-90, rightEntry);
    const double rightExit = lane.distanceAtHeading(-180 + turn, rightMiddle);
    const std::array<double, 6> raceAt = {rightEntry, rightMiddle, rightExit, leftEntry, leftMiddle, leftExit};
    const std::array<double, 2> startAt = {rightEntry - 30, rightMiddle - 20};

    TrackPaths p;
    for (int l = 0; l < 2; ++l) {
        LinePath& line = p.lines[l];
        for (int k = 0; k < 6; ++k) {
            line.points.push_back(pointAt(lane, raceAt[k], layout.lines[l].race[k]));
            bool straightAhead = k == 2 || k == 5;
            line.checks.push_back(sensorAt(lane, raceAt[k] - layout.sensorLead, line.points.back(), straightAhead));
        }
        for (int k = 0; k < 2; ++k) {
            line.pointsStart.push_back(pointAt(lane, startAt[k], layout.lines[l].start[k]));
            line.checksStart.push_back(sensorAt(lane, startAt[k] - 40, line.pointsStart.back(), false));
        }
    }
    const double bottom = rightEntry - leftExit;
    p.checkPoints = {checkPointAt(lane, leftEntry / 2),
                     checkPointAt(lane, leftMiddle),
                     checkPointAt(lane, leftExit + bottom * 0.2),
                     checkPointAt(lane, leftExit + bottom * 0.5),
                     checkPointAt(lane, leftExit + bottom * 0.8),
                     checkPointAt(lane, rightMiddle),
                     checkPointAt(lane, (rightExit + lane.length()) / 2)};
    return p;
}

TrackPaths buildPaths(int track) {
    if (track == 1 || track == 8) return classicPaths();
    return laidOut(track, PathLayout{});
}

}  // namespace

const TrackPaths& trackPaths(int track) {
    static const std::array<std::unique_ptr<TrackPaths>, kTrackCount> all = [] {
        std::array<std::unique_ptr<TrackPaths>, kTrackCount> built;
        for (int t = 1; t <= kTrackCount; ++t) built[t - 1] = std::make_unique<TrackPaths>(buildPaths(t));
        return built;
    }();
    static const TrackPaths empty;
    return isValidTrack(track) ? *all[track - 1] : empty;
}

std::vector<PathRecord> getData(int track, std::string_view key) {
    if (!isValidTrack(track)) return {};
    const TrackPaths& p = trackPaths(track);
    if (key == "PointsStart1") return p.lines[0].pointsStart;
    if (key == "PointsStart2") return p.lines[1].pointsStart;
    if (key == "ChecksStart1") return p.lines[0].checksStart;
    if (key == "ChecksStart2") return p.lines[1].checksStart;
    if (key == "Points1") return p.lines[0].points;
    if (key == "Points2") return p.lines[1].points;
    if (key == "Checks1") return p.lines[0].checks;
    if (key == "Checks2") return p.lines[1].checks;
    if (key == "CheckPoints") return p.checkPoints;
    return {};
}

}  // namespace race
