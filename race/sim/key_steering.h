#pragma once
// Steering for keys and gamepad buttons, which players hold where touch players tap. It steers
// only through the touch controls' own starts and ends, so every path it drives is one that
// touches can drive too: while a key is held the control is started again every few ticks, which
// keeps the turn at the rule's first, moderate rates instead of letting it build up, and only a
// hold as long as a hairpin lets the rate build to the full one. Letting go of a turn that would
// run on is a start and an end in the same instant (a tap), which stops the turn at once.

#include <vector>

namespace race {

enum class SteeringTouch { RightStart, RightEnd, LeftStart, LeftEnd };

class KeySteering {
public:
    // Ticks between the starts that keep a held turn at its first rates.
    static constexpr int kRestartTicks = 3;
    // After this many ticks of one hold the rate is left to build.
    static constexpr int kLongHoldTicks = 40;

    // The keys now hold `direction` (+1 right, -1 left, 0 neither). Returns the starts and ends to
    // give the car now; `turnRunsOn` says whether the car's turn in the direction held so far
    // would go on after an end.
    std::vector<SteeringTouch> hold(int direction, bool turnRunsOn);
    // Called before each racing tick of the car: the start that renews a held turn, if one is due.
    std::vector<SteeringTouch> beforeTick();
    int direction() const { return direction_; }

private:
    int direction_ = 0;
    int heldTicks_ = 0;  // ticks the car has turned under the current hold
};

}  // namespace race
