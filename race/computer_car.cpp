/*
 * Drives a car from marker to marker. Each step takes the bearing to the current marker, swings
 * the rotation towards it and pushes the body along the bearing itself, not along the rotation.
 * Crossing sensors moves the target on, first along the start path and then round a racing line,
 * so the next step aims at the new marker.
 */
#include "race/computer_car.h"

namespace race {

namespace {

constexpr double kTurnStep = 9;
constexpr double kLineTwoStartBoost = 1.3;
constexpr int kRaceMarkers = 6;
constexpr int kJoinMarker = 3;  // the start path joins the racing line here

}  // namespace

double turnTowards(double r, double aim) {
    // These shifts by a full turn bring r to the side of aim that is the short way round: r = -200
    // with aim = 80 becomes 160, then steps down to 151.
    if (aim > 0 && r < -180) r += 360;
    if (aim < -180 && r > 0) r -= 360;
    if (aim < 0 && r > 180) r -= 360;
    // Both tests can run in one call: r = 85 with aim = 90 goes to 94 and back to 85, so a gap
    // under 9 from below leaves r unchanged and step() does not touch the body's rotation.
    if (r < aim) r += kTurnStep;
    if (r > aim) r -= kTurnStep;
    return r;
}

ComputerCar::ComputerCar(TrackWorld& world, const ComputerCarSetup& setup)
    : carClass_(setup.carClass),
      myID_(setup.myID),
      carId_(setup.carId),
      raceNumber_(setup.raceNumber),
      slot_(setup.slot),
      speed_(computerSpeed(setup.carId, setup.engineUpgrade, setup.difficulty)),
      handling_(carHandling(setup.carId, setup.tyreUpgrade)) {
    PathID = TrackWorld::slotLine(setup.slot);
    CarBodyDef def{setup.carClass, TrackWorld::gridSlot(world.track(), setup.slot), 0.5, 5,
                   true, world.carTag(BodyKind::OpCar, setup.myID)};
    if (setup.replayed) {
        replayed_ = true;
        rotation_ = setup.rotation;
        def.position = setup.at;
        def.rotation = setup.rotation;
        def.friction = 0.5;
        def.sensor = true;
        def.allowSleep = false;
    }
    body_ = createCarBody(world.physics(), def);
}

// Keeps rotation_ equal to the body's angle, as rotation() and the next turn read the member, not
// the body.
void ComputerCar::placeAt(Vec2 at, double rotation) {
    rotation_ = rotation;
    body_->SetTransform(toMetres(at), static_cast<float>(toRadians(rotation)));
}

double ComputerCar::thrust(bool racing) const {
    double classThrust = classData(carClass_).thrust;
    return racing ? classThrust : classThrust * kFormationThrustShare;
}

Vec2 ComputerCar::target(const TrackWorld& world) const {
    return StartPath ? world.startMarker(PathID, GoToPoint) : world.raceMarker(PathID, GoToPoint);
}

void ComputerCar::step(const TrackWorld& world, bool racing) {
    const double aim = bearing(position(), target(world));
    const double turned = turnTowards(rotation_, aim);
    if (turned != rotation_) {
        rotation_ = turned;
        setRotation(*body_, rotation_);
    }
    const Vec2 along = headingOf(aim);
    if (racing) {
        // A finished car still turns towards its marker but gets no more push.
        if (lap.RaceOver) return;
        double power = thrust(true) + speed_;
        pushAtCentre(*body_, along * (onStraight ? power : handling_ * power));
    } else {
        bool boost = PathID == 2 && StartPath && GoToPoint == 2;
        pushAtCentre(*body_, along * ((boost ? kLineTwoStartBoost : 1.0) * thrust(false)));
    }
}

bool ComputerCar::crossPoint(const PointSensor& sensor, bool racing, RaceRandom& random) {
    bool startsRace = false;
    if (sensor.PathID == PathID) {
        if (sensor.IsStart && StartPath) {
            if (sensor.id == GoToPoint) GoToPoint = sensor.id + 1;
            // Tested apart from the id, so a car that missed an earlier start sensor still leaves
            // the start path here.
            if (sensor.MoveOver) {
                // Joining the racing line always means race marker 3, even when start
                // sensor 1 was missed: aiming at marker 1 or 2 would send the car backwards.
                StartPath = false;
                GoToPoint = kJoinMarker;
                startsRace = myID_ == 1;
            }
        } else if (!sensor.IsStart && racing && !StartPath && sensor.id == GoToPoint) {
            if (GoToPoint < kRaceMarkers) {
                GoToPoint = sensor.id + 1;
            } else {
                GoToPoint = 1;
                PathID = random.random(1, 2);
            }
        }
    }
    // Taken from sensors of either line, even when the crossing does not move the target.
    onStraight = sensor.onStraight;
    return startsRace;
}

}  // namespace race
