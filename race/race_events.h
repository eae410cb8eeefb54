#pragma once
// What happened during one tick of a race, for the scene to turn into sound, vibration,
// dirt and text. The sim never plays or draws anything itself.

#include <vector>

#include "race/geometry.h"

namespace race {

enum class RaceEventType {
    SkidStart,      // the player began to steer through a turn
    SkidStop,       // the player's car crossed a sensor that marks a straight
    CrashWithCar,   // the player's car touched a computer car
    CrashWithWall,  // the player's car touched the walls
    DirtThrown,     // the player's car threw dirt at `position`, turned by `rotation`
    RaceStarted,    // the rolling start is over
    ClockStarted,   // a car crossed the start/finish line for the first time
    LapCompleted,   // the player completed a lap of `lapTime` seconds
    CarFinished,    // car `car` finished (or was stopped by the player's finish)
};

// `car` is 0 for the player and the computer car's number (1..N) otherwise.
struct RaceEvent {
    RaceEventType type = RaceEventType::SkidStart;
    int car = 0;
    bool playerFinished = false;  // crashes: the player's car had finished
    bool otherFinished = false;   // crash with a car: that car had finished
    Vec2 position;
    double rotation = 0;
    double lapTime = 0;
};

inline RaceEvent makeEvent(RaceEventType type, int car = 0) {
    RaceEvent event;
    event.type = type;
    event.car = car;
    return event;
}

using RaceEvents = std::vector<RaceEvent>;

}  // namespace race
