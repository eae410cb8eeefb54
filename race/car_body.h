#pragma once
// The physics body of a car and the few body operations the cars share.

#include <box2d/box2d.h>

#include "race/car_classes.h"
#include "race/track_world.h"

namespace race {

// The linear damping of every car body: each tick its speed is divided by 1 + damping / 30.
constexpr double kCarLinearDamping = 1;

struct CarBodyDef {
    CarClass carClass = CarClass::LateModel;
    Vec2 position;
    double bounce = 0.3;
    double angularDamping = 1000;
    bool fixedRotation = false;
    const BodyTag* tag = nullptr;
    double rotation = 90;
    double friction = 1;
    bool sensor = false;      // other bodies pass through it; it still touches the sensor lines
    bool allowSleep = true;   // a body moved only by setting its place must never sleep
};

b2Body* createCarBody(b2World& world, const CarBodyDef& def);

// Rotation in degrees, clockwise on screen; 0 faces up, 90 faces right.
double rotationOf(const b2Body& body);
void setRotation(b2Body& body, double degrees);
Vec2 positionOf(const b2Body& body);
// Unit heading of a rotation: (sin r, -cos r).
Vec2 headingOf(double degrees);
void pushAtCentre(b2Body& body, Vec2 impulse);

// The rotation at which a car at `from` faces `to`: a whole number of degrees in -269..90.
double bearing(Vec2 from, Vec2 to);

}  // namespace race
