#pragma once

namespace race {

// What the player's controls hold: the whole input of the player's car, as a value. The car
// finds the presses and let-gos in it by comparing it with what it steers and pushes already.
struct PlayerInput {
    int steer = 0;     // +1 right, -1 left, 0 neither
    int throttle = 0;  // 1 accelerate, 0 neither, -1 brake
    // A steering side (+1 right, -1 left) pressed once more before `steer` is taken, which no
    // comparison can find: a press of the side already steered starts its turn again at the
    // first rate, and a press of a side that `steer` then leaves is a tap, let go at once.
    int pressed = 0;

    bool operator==(const PlayerInput&) const = default;
};

}  // namespace race
