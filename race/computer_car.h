#pragma once
// A computer car: a body that never turns under physics, pushed every tick straight at its
// target marker on one of the two racing lines, while its rotation swings towards that
// target by at most 9 degrees a tick.

#include <box2d/box2d.h>

#include "race/car_body.h"
#include "race/lap_state.h"
#include "race/race_random.h"

namespace race {

struct ComputerCarSetup {
    CarClass carClass = CarClass::LateModel;
    int myID = 1;        // creation number, 1..N
    int carId = 1;       // myColor
    int raceNumber = 1;
    int slot = 1;
    int engineUpgrade = 0;
    int tyreUpgrade = 0;
    int difficulty = 2;
    // A replayed car (the online race's recorded car): it stands at `at` facing `rotation`
    // instead of on a grid slot, is a sensor that no car collides with, and moves only by placeAt().
    bool replayed = false;
    Vec2 at;
    double rotation = 90;
};

class ComputerCar {
public:
    ComputerCar(TrackWorld& world, const ComputerCarSetup& setup);

    // One tick: turn towards the target and push at it.
    void step(const TrackWorld& world, bool racing);
    // Crossing a "Point" sensor. True when this crossing ends the start path of computer car 1,
    // which starts the race.
    bool crossPoint(const PointSensor& sensor, bool racing, RaceRandom& random);
    // Finished by its own last lap: other cars pass through it from now on.
    void becomeGhost() { body_->GetFixtureList()->SetSensor(true); }
    // A replayed car: puts it where its replay has it.
    void placeAt(Vec2 at, double rotation);

    b2Body& body() { return *body_; }
    const b2Body& body() const { return *body_; }
    Vec2 position() const { return positionOf(*body_); }
    double rotation() const { return rotation_; }
    Vec2 target(const TrackWorld& world) const;
    int myID() const { return myID_; }
    int myColor() const { return carId_; }
    int raceNumber() const { return raceNumber_; }
    int slot() const { return slot_; }
    CarClass carClass() const { return carClass_; }
    bool replayed() const { return replayed_; }
    double Speed() const { return speed_; }
    double Handling() const { return handling_; }
    double thrust(bool racing) const;
    bool isGhost() const { return body_->GetFixtureList()->IsSensor(); }

    int PathID = 1;
    bool StartPath = true;
    int GoToPoint = 1;
    bool onStraight = false;
    LapState lap;

private:
    b2Body* body_ = nullptr;
    CarClass carClass_;
    int myID_;
    int carId_;
    int raceNumber_;
    int slot_;
    double speed_;
    double handling_;
    double rotation_ = 90;
    bool replayed_ = false;
};

// The turn towards `aim`: the short way round, by 9 degrees, as the game has always done it.
double turnTowards(double rotation, double aim);

}  // namespace race
