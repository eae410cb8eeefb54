/*
 * Links the game's points and degrees with Box2D's metres and radians. createCarBody() makes a
 * dynamic body with one four-cornered fixture; the other functions read, turn or push such a body,
 * or work out directions in the same degrees, where 0 points up the screen.
 */
#include "race/car_body.h"

#include <cmath>

namespace race {

// The world owns the returned body. Box2D creates no bodies during a step, so don't call this from
// a contact callback.
b2Body* createCarBody(b2World& world, const CarBodyDef& def) {
    b2BodyDef body;
    body.type = b2_dynamicBody;
    body.position = toMetres(def.position);
    body.angle = static_cast<float>(toRadians(def.rotation));
    body.linearDamping = static_cast<float>(kCarLinearDamping);
    body.angularDamping = static_cast<float>(def.angularDamping);
    body.fixedRotation = def.fixedRotation;
    body.allowSleep = def.allowSleep;
    b2Body* created = world.CreateBody(&body);

    const CarClassData& data = classData(def.carClass);
    b2Vec2 vertices[4];
    for (int i = 0; i < 4; ++i) vertices[i] = toMetres(data.body[i]);
    b2PolygonShape shape;
    shape.Set(vertices, 4);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 1;
    fixture.friction = static_cast<float>(def.friction);
    fixture.restitution = static_cast<float>(def.bounce);
    fixture.isSensor = def.sensor;
    // Only the address is stored, so the tag's target must live as long as it is read through the
    // fixture.
    fixture.userData.pointer = reinterpret_cast<uintptr_t>(def.tag);
    created->CreateFixture(&fixture);
    return created;
}

double rotationOf(const b2Body& body) { return toDegrees(body.GetAngle()); }

void setRotation(b2Body& body, double degrees) {
    // Turns the body in place at once; its velocity is unchanged.
    body.SetTransform(body.GetPosition(), static_cast<float>(toRadians(degrees)));
}

Vec2 positionOf(const b2Body& body) { return toPoints(body.GetPosition()); }

Vec2 headingOf(double degrees) {
    double r = toRadians(degrees);
    // 0 degrees gives (0, -1), up the screen, and 90 gives (1, 0), to the right.
    return {std::sin(r), -std::cos(r)};
}

void pushAtCentre(b2Body& body, Vec2 impulse) {
    // The impulse is passed on in Box2D units, not converted from points; `true` wakes a sleeping
    // body.
    body.ApplyLinearImpulseToCenter(b2Vec2(static_cast<float>(impulse.x), static_cast<float>(impulse.y)), true);
}

double bearing(Vec2 from, Vec2 to) {
    // Rounded up to whole degrees, from -270 to 90. A target straight above gives 90 - 90 = 0, one
    // to the right 180 - 90 = 90.
    return std::ceil(toDegrees(std::atan2(from.y - to.y, from.x - to.x))) - 90;
}

}  // namespace race
