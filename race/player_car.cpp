/*
 * Turns control changes into steering state and, once a tick, that state into a push and a
 * rotation of the physics body. drive() compares the new input with what is already steered and
 * calls press() or letGo(); step() then reads the resulting side, throttle and turn rates. The two
 * sides have separate rates, so a turn can run out after its control is released. Skids and dirt
 * are reported through the event list shared with the race.
 */
#include "race/player_car.h"

namespace race {

namespace {

// Turn rates are degrees a tick. Held from the first rate, a turn reaches the top rate after 12
// ticks: 3, 3.5, 4 and so on up to 9.
constexpr double kFirstTurnRate = 3;
constexpr double kMaxTurnRate = 9;
constexpr double kTurnRateStep = 0.5;
constexpr double kPitchTop = 1.6;
constexpr double kPitchRise = 0.005;
constexpr double kPitchFall = 0.015;

}  // namespace

std::string_view frameName(SpriteFrame frame) {
    switch (frame) {
        case SpriteFrame::TurnLeft: return "turnleft";
        case SpriteFrame::TurnRight: return "turnright";
        case SpriteFrame::Driving: break;
    }
    return "driving";
}

PlayerCar::PlayerCar(TrackWorld& world, const PlayerCarSetup& setup, RaceEvents& events)
    : events_(events),
      carClass_(setup.carClass),
      carId_(setup.carId),
      speed_(playerSpeed(setup.carId, setup.engineUpgrade)),
      handling_(carHandling(setup.carId, setup.tyreUpgrade)),
      throttle_(setup.throttleHeld ? 1 : 0) {
    CarBodyDef def{setup.carClass, setup.slot, 0.3, setup.angularDamping, false, world.carTag(BodyKind::MyCar, 0)};
    def.rotation = setup.rotation;
    body_ = createCarBody(world.physics(), def);
    rotation_ = setup.rotation;
    PathID = setup.pathId;
}

double PlayerCar::rotation() const {
    // A collision may have turned the body; otherwise keep the exact value steering set.
    if (body_->GetAngle() == static_cast<float>(toRadians(rotation_))) return rotation_;
    return rotationOf(*body_);
}

Vec2 PlayerCar::velocity() const { return toPoints(body_->GetLinearVelocity()); }

double PlayerCar::thrust(bool racing) const {
    double classThrust = classData(carClass_).thrust;
    return racing ? classThrust : classThrust * kFormationThrustShare;
}

// A turn held for three ticks leaves its rate at 4.5 and stops at once when let go; a fourth tick
// leaves 5, which runs on for one more tick.
bool PlayerCar::turnRunsOn(int direction) const {
    return (direction > 0 ? rightRate_ : leftRate_) > kTurnRunsOnAbove;
}

void PlayerCar::drive(const PlayerInput& input, bool racing) {
    throttle_ = input.throttle;
    if (!racing || lap.RaceOver) return;
    // The extra press goes first, so the comparison below sees its side as steered: a press of +1
    // with steer 0 then ends in letGo().
    if (input.pressed != 0) press(input.pressed);
    if (input.steer == steer_) return;
    if (input.steer != 0) press(input.steer);
    else letGo();
}

// A press starts the turn to its side at the first rate, whatever was steered before.
void PlayerCar::press(int side) {
    // Only this side's rate restarts. The other keeps its value and, if still high enough, runs
    // out once neither side is steered.
    steer_ = side > 0 ? 1 : -1;
    frame_ = side > 0 ? SpriteFrame::TurnRight : SpriteFrame::TurnLeft;
    (side > 0 ? rightRate_ : leftRate_) = kFirstTurnRate;
    if (!onStraight) events_.push_back(makeEvent(RaceEventType::SkidStart));
}

void PlayerCar::letGo() {
    // The rates are left alone so that step() can run the turn out.
    steer_ = 0;
    frame_ = SpriteFrame::Driving;
}

// Restores only the state in Driving. The body, PathID and GoToPoint are the caller's to put back,
// and rotation() prefers the body's angle if it disagrees with the restored one.
void PlayerCar::resume(const Driving& d) {
    rotation_ = d.rotation;
    steer_ = d.steer;
    throttle_ = d.throttle;
    rightRate_ = d.rightRate;
    leftRate_ = d.leftRate;
    pitch_ = d.pitch;
    frame_ = d.frame;
    onStraight = d.onStraight;
    lap = d.lap;
}

void PlayerCar::finish() {
    lap.RaceOver = true;
    steer_ = 0;
}

void PlayerCar::step(const PlayerTick& tick) {
    if (tick.standing) return;
    // Picks up any turn a collision gave the body before steering adds to it.
    rotation_ = rotation();
    const double before = rotation_;
    const Vec2 heading = headingOf(rotation_);  // taken before this tick's turn
    const bool racing = tick.racing;
    double m = 1;
    if (steer_ != 0) {
        double& rate = steer_ > 0 ? rightRate_ : leftRate_;
        rotation_ += steer_ > 0 ? rate : -rate;
        if (rate < kMaxTurnRate) rate += kTurnRateStep;
        // The handling factor scales the push while steering; on a straight it is set back to 1
        // below.
        m = handling_;
        if (racing && pitch_ > 1) pitch_ -= kPitchFall;
        if (racing && !onStraight) {
            RaceEvent dirt = makeEvent(RaceEventType::DirtThrown);
            dirt.position = position();
            dirt.rotation = rotation_;
            events_.push_back(dirt);
        }
    } else {
        if (racing) {
            if (throttle_ == 1) {
                if (pitch_ < kPitchTop) pitch_ += kPitchRise;
            } else if (pitch_ > 1) {
                pitch_ -= kPitchFall;
            }
        }
        if (rightRate_ > kTurnRunsOnAbove) {
            rotation_ += rightRate_;
            rightRate_ -= kTurnRateStep;
        }
        if (leftRate_ > kTurnRunsOnAbove) {
            rotation_ -= leftRate_;
            leftRate_ -= kTurnRateStep;
        }
    }
    if (onStraight) m = 1;
    // Outweighs the rise above when the throttle is still held after the finish: the pitch then
    // falls by a net 0.01 a tick.
    if (lap.RaceOver && pitch_ > 1) pitch_ -= kPitchFall;
    // During formation this replaces any turn made above, so the car faces its start marker.
    if (!racing) rotation_ = bearing(position(), tick.startMarker);

    const double power = thrust(racing) + speed_;
    if (racing && !lap.RaceOver) {
        // Coasting still pushes forwards at half power, and braking pushes backwards at half
        // power.
        if (throttle_ == 1) pushAtCentre(*body_, heading * (m * power));
        else if (throttle_ == -1) pushAtCentre(*body_, heading * (-m * power / 2));
        else pushAtCentre(*body_, heading * (m * power / 2));
    } else if (!racing) {
        // The formation push leaves out speed_, so the car's own speed and its engine upgrade have
        // no effect until the race starts.
        double boost = (PathID == 2 && GoToPoint == 2) ? 1.3 : 1.0;
        pushAtCentre(*body_, heading * (boost * thrust(false)));
    }
    // Leaves the body's angle untouched when this tick made no turn.
    if (rotation_ != before) setRotation(*body_, rotation_);
}

}  // namespace race
