/*
 * Tests a car's body against a track's lines with Box2D's overlap test alone. The constructor
 * builds all shapes once, in metres; each query then only places the car and leaves the object
 * unchanged.
 */
#include "race/line_contacts.h"

#include <box2d/box2d.h>

#include <vector>

#include "race/track_world.h"

namespace race {

namespace {

struct LineShape {
    int id = 0;
    b2PolygonShape shape;
    b2Transform place;
};

b2PolygonShape carShape(CarClass carClass) {
    const CarClassData& data = classData(carClass);
    b2Vec2 vertices[4];
    for (int i = 0; i < 4; ++i) vertices[i] = toMetres(data.body[i]);
    b2PolygonShape shape;
    shape.Set(vertices, 4);
    return shape;
}

}  // namespace

struct LineContacts::Shapes {
    b2PolygonShape car;
    std::vector<LineShape> lines;
};

LineContacts::LineContacts(int track, CarClass carClass) : shapes_(std::make_unique<Shapes>()) {
    shapes_->car = carShape(carClass);
    for (const CheckLine& line : checkLinesOf(track)) {
        LineShape s;
        s.id = line.id;
        // SetAsBox takes half extents, hence the halving before points become metres.
        s.shape.SetAsBox(static_cast<float>(line.length / 2 / kPointsPerMetre),
                         static_cast<float>(line.width / 2 / kPointsPerMetre));
        s.place.Set(toMetres(line.centre), static_cast<float>(toRadians(line.rotation)));
        shapes_->lines.push_back(s);
    }
}

// Defined here because unique_ptr needs the complete Shapes to delete it, and the header only
// declares that type.
LineContacts::~LineContacts() = default;

int LineContacts::lineCount() const { return static_cast<int>(shapes_->lines.size()); }

int LineContacts::lineId(int index) const { return shapes_->lines[static_cast<std::size_t>(index)].id; }

bool LineContacts::touches(Vec2 at, double heading, int index) const {
    b2Transform place;
    place.Set(toMetres(at), static_cast<float>(toRadians(heading)));
    // The index is not checked: it must lie from 0 to lineCount() - 1.
    const LineShape& line = shapes_->lines[static_cast<std::size_t>(index)];
    return b2TestOverlap(&shapes_->car, 0, &line.shape, 0, place, line.place);
}

}  // namespace race
