/*
 * Walks a path pose by pose and notes the ticks on which the due line is newly touched. The shapes
 * are built once per call; each line's overlap is compared with that of the pose before, and a
 * fresh one goes to the lap state, which decides whether it counts.
 */
#include "race/line_crossings.h"

#include <box2d/box2d.h>

#include "race/lap_state.h"
#include "race/track_world.h"

namespace race {

namespace {

// The shapes and places the physics world gives a car body and a line sensor, built the same way
// (the same float conversions), so that an overlap here is an overlap there.
b2PolygonShape carShape(CarClass carClass) {
    const CarClassData& data = classData(carClass);
    b2Vec2 vertices[4];
    for (int i = 0; i < 4; ++i) vertices[i] = toMetres(data.body[i]);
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
    // The world is needed only to read its lines; the shapes made from them outlive it.
    const TrackWorld world(track);
    std::vector<LineShape> lines;
    for (const CheckLine& line : world.checkLines()) {
        LineShape s;
        s.id = line.id;
        s.shape.SetAsBox(static_cast<float>(line.length / 2 / kPointsPerMetre),
                         static_cast<float>(line.width / 2 / kPointsPerMetre));
        s.place.Set(toMetres(line.centre), static_cast<float>(toRadians(line.rotation)));
        lines.push_back(s);
    }
    return lines;
}

b2Transform carPlace(const Pose& pose) {
    b2Transform place;
    place.Set(toMetres(pose.at), static_cast<float>(toRadians(pose.heading)));
    return place;
}

}  // namespace

std::vector<int> crossingTicks(const std::vector<Pose>& path, Pose start, int track, CarClass carClass,
                               std::size_t wanted) {
    const std::vector<LineShape> lines = lineShapes(track);
    const b2PolygonShape car = carShape(carClass);
    auto touching = [&](const Pose& pose, const LineShape& line) {
        return b2TestOverlap(&car, 0, &line.shape, 0, carPlace(pose), line.place);
    };
    std::vector<bool> before;
    // A line already under the car at the start is no new touch: the car must leave it and come
    // back for it to count.
    for (const LineShape& line : lines) before.push_back(touching(start, line));

    LapState lap;
    std::vector<int> ticks;
    for (std::size_t k = 0; k < path.size() && ticks.size() < wanted; ++k) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const bool now = touching(path[k], lines[i]);
            // The order matters, as advanceCheckPoint changes the lap state and may run only on a
            // fresh touch. A line touched before it is due does not count later while the car
            // stays on it. Index 0 is tick 1, hence the + 1.
            if (now && !before[i] && advanceCheckPoint(lap, lines[i].id)) ticks.push_back(static_cast<int>(k) + 1);
            // Kept for lines that did not count too, or a lasting overlap would look fresh on
            // every tick.
            before[i] = now;
        }
    }
    return ticks;
}

}  // namespace race
