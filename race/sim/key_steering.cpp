/*
 * Turns held keys into the start and end touches that steer the car, remembering the held
 * direction and its age in ticks between calls.
 */
#include "race/sim/key_steering.h"

namespace race {

namespace {

SteeringTouch startOf(int direction) { return direction > 0 ? SteeringTouch::RightStart : SteeringTouch::LeftStart; }
SteeringTouch endOf(int direction) { return direction > 0 ? SteeringTouch::RightEnd : SteeringTouch::LeftEnd; }

}  // namespace

std::vector<SteeringTouch> KeySteering::hold(int direction, bool turnRunsOn) {
    std::vector<SteeringTouch> touches;
    if (direction == direction_) return touches;
    if (direction_ != 0) {
        if (turnRunsOn) touches.push_back(startOf(direction_));
        touches.push_back(endOf(direction_));
    }
    if (direction != 0) touches.push_back(startOf(direction));
    direction_ = direction;
    heldTicks_ = 0;
    return touches;
}

std::vector<SteeringTouch> KeySteering::beforeTick() {
    std::vector<SteeringTouch> touches;
    if (direction_ == 0) return touches;
    // hold() already gave the first start, so tick 0 adds none; renewals fall at 3, 6 and so on up
    // to 39.
    if (heldTicks_ > 0 && heldTicks_ < kLongHoldTicks && heldTicks_ % kRestartTicks == 0)
        touches.push_back(startOf(direction_));
    ++heldTicks_;
    return touches;
}

}  // namespace race
