#pragma once
// Everything a race is built from, gathered by the scene (from the stored settings) or by a
// tool (from its command line), so that both build races the same way.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "race/race_rules.h"

namespace race {

enum class GameType { Single, Champ };

// The online race: the player and one recorded car on the top straight, a standing start given
// by Race::start(), and the recorded car moved only by its replay (see Race::onPlayerDriven).
struct OnlineSetup {
    int playerSpot = 1;      // grid spot 1 or 2; the recorded car takes the other one
    int recordedClass = 1;   // class index 1..4 of the recorded car; any other reads as sprint cars
    int recordedCarId = 1;   // its car id
    int recordedNumber = 1;  // its race number
};

struct RaceSetup {
    int track = 1;                 // 1..10
    std::string classCode = "b";   // "s", "m", "b" or "" (sprint cars)
    int carId = 1;                 // the player's car, 1..12
    int engineUpgrade = 0;         // 0 or 10
    int tyreUpgrade = 0;           // 0 or 10
    int laps = 3;
    int opponents = 0;             // single race: computer cars, 0..9
    int difficulty = 2;            // 1 easy, 2 medium, 3 hard
    std::uint32_t seed = 1;
    GameType gameType = GameType::Single;
    int champSession = 1;              // 1 a heat (5 computer cars), 2 the A-Main (7)
    std::vector<int> champHeats;       // car ids; field 1 is the player's in a heat
    std::vector<int> champNumbers;     // race number of car id k at index k-1
    int carNumber = 1;                 // the player's race number
    bool throttleHeld = true;          // control layout 1
    double storedBestLap = kNoStoredLapYet;     // the stored best lap of the track, seconds
    bool autopilot = false;            // the player's car drives itself
    std::optional<OnlineSetup> online; // set: the online race instead of computer cars
};

}  // namespace race
