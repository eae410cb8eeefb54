#include "ghost/ghost_crossings.h"

#include <box2d/box2d.h>

#include "race/lap_state.h"
#include "race/recorded_path.h"
#include "race/track_world.h"

namespace ghost {

namespace {

// The shapes and places the physics world gives a car body and a line sensor, built the same way
// (the same float conversions), so that an overlap here is an overlap there.
b2PolygonShape carShape(race::CarClass carClass) {
    const race::CarClassData& data = race::classData(carClass);
    b2Vec2 vertices[4];
    for (int i = 0; i < 4; ++i) vertices[i] = race::toMetres(data.body[i]);
    b2PolygonShape shape;
    shape.Set(vertices, 4);
    return shape;
}

struct LineShape {
    int id = 0;
    b2PolygonShape shape;
    b2Transform place;
};

std::vector<LineShape> lineShapes(int track) {
    const race::TrackWorld world(track);
    std::vector<LineShape> lines;
    for (const race::CheckLine& line : world.checkLines()) {
        LineShape s;
        s.id = line.id;
        s.shape.SetAsBox(static_cast<float>(line.length / 2 / race::kPointsPerMetre),
                         static_cast<float>(line.width / 2 / race::kPointsPerMetre));
        s.place.Set(race::toMetres(line.centre), static_cast<float>(race::toRadians(line.rotation)));
        lines.push_back(s);
    }
    return lines;
}

b2Transform carPlace(const race::Pose& pose) {
    b2Transform place;
    place.Set(race::toMetres(pose.at), static_cast<float>(race::toRadians(pose.heading)));
    return place;
}

}  // namespace

std::optional<int> GhostCrossings::tickOf(int checkCounter) const {
    if (checkCounter < 1 || checkCounter > static_cast<int>(ticks.size())) return std::nullopt;
    return ticks[static_cast<std::size_t>(checkCounter - 1)];
}

std::optional<int> GhostCrossings::tickAt(int lap, int line) const {
    if (lap < 1 || line < 0 || line >= race::kLineCount) return std::nullopt;
    // Line 0 of lap n is crossing (n - 1) * 8 + 1; checkpoint c of lap n follows it by c.
    return tickOf((lap - 1) * race::kLineCount + 1 + line);
}

std::vector<race::Pose> recordedPath(const race::Recording& recording, const GhostStart& start) {
    race::Replay replay(recording, race::TrackWorld::onlineSpot(start.track, start.spot), race::kOnlineStartHeading);
    std::vector<race::Pose> path;
    path.reserve(static_cast<std::size_t>(race::kOneTickSamples) +
                 (recording.samples.size() > race::kOneTickSamples
                      ? (recording.samples.size() - race::kOneTickSamples) * race::kTicksPerLateSample
                      : 0));
    while (!replay.ended()) {
        replay.tick();
        path.push_back({replay.position(), replay.heading()});
    }
    return path;
}

GhostCrossings crossingsAlong(const std::vector<race::Pose>& path, const GhostStart& start, int laps) {
    const std::vector<LineShape> lines = lineShapes(start.track);
    const b2PolygonShape car = carShape(start.carClass);
    const std::size_t wanted = static_cast<std::size_t>(laps) * race::kLineCount + 1;

    auto touching = [&](const race::Pose& pose, const LineShape& line) {
        return b2TestOverlap(&car, 0, &line.shape, 0, carPlace(pose), line.place);
    };
    std::vector<bool> before;
    const race::Pose onTheGrid{race::TrackWorld::onlineSpot(start.track, start.spot), race::kOnlineStartHeading};
    for (const LineShape& line : lines) before.push_back(touching(onTheGrid, line));

    race::LapState lap;
    GhostCrossings crossings;
    for (std::size_t k = 0; k < path.size() && crossings.ticks.size() < wanted; ++k) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const bool now = touching(path[k], lines[i]);
            if (now && !before[i] && race::advanceCheckPoint(lap, lines[i].id))
                crossings.ticks.push_back(static_cast<int>(k) + 1);
            before[i] = now;
        }
    }
    return crossings;
}

GhostCrossings ghostCrossings(const race::Recording& recording, const GhostStart& start, int laps) {
    return crossingsAlong(recordedPath(recording, start), start, laps);
}

}  // namespace ghost
