#pragma once
// Steering for keys and gamepad buttons, which players hold where touch players tap. It steers
// only as the touch controls can, so every path it drives is one that touches can drive too:
// while a key is held the control is pressed again every few ticks, which keeps the turn at the
// rule's first, moderate rates instead of letting it build up, and only a hold as long as a
// hairpin lets the rate build to the full one. Letting go of a turn that would run on is a press
// let go in the same instant (a tap), which stops the turn at once.

#include <optional>

#include "race/player_input.h"

namespace race {

class KeySteering {
public:
    // Ticks between the presses that keep a held turn at its first rates.
    static constexpr int kRestartTicks = 3;
    // After this many ticks of one hold the rate is left to build.
    static constexpr int kLongHoldTicks = 40;

    // The keys now hold `direction` (+1 right, -1 left, 0 neither). Returns the input to give
    // the car now, from the car's input `now`, if the hold changed; `turnRunsOn` says whether
    // the car's turn in the direction held so far would go on after a let-go.
    std::optional<PlayerInput> hold(int direction, bool turnRunsOn, PlayerInput now);
    // Called before each racing tick of the car: the press that renews a held turn, if one is due.
    std::optional<PlayerInput> beforeTick(PlayerInput now);
    int direction() const { return direction_; }

private:
    int direction_ = 0;
    int heldTicks_ = 0;  // ticks the car has turned under the current hold
};

}  // namespace race
