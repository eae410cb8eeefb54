#include "race/key_steering.h"

namespace race {

std::optional<PlayerInput> KeySteering::hold(int direction, bool turnRunsOn, PlayerInput now) {
    if (direction == direction_) return std::nullopt;
    // A turn that would run on is tapped; a new direction is pressed even where the car already
    // steers that way (a touch may have turned it).
    const bool tap = direction_ != 0 && turnRunsOn;
    now.steer = direction;
    now.pressed = tap ? direction_ : direction;
    direction_ = direction;
    heldTicks_ = 0;
    return now;
}

std::optional<PlayerInput> KeySteering::beforeTick(PlayerInput now) {
    if (direction_ == 0) return std::nullopt;
    const bool renew = heldTicks_ > 0 && heldTicks_ < kLongHoldTicks && heldTicks_ % kRestartTicks == 0;
    ++heldTicks_;
    if (!renew) return std::nullopt;
    now.steer = direction_;
    now.pressed = direction_;
    return now;
}

}  // namespace race
