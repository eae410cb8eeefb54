#pragma once
// Who races: how many computer cars, which car ids they take, where everyone starts and
// which race numbers the computer cars carry.

#include <vector>

#include "race/race_random.h"
#include "race/race_setup.h"

namespace race {

constexpr int kMaxComputerCars = 9;

struct FieldEntry {
    int carId = 1;
    int raceNumber = 1;
    int slot = 1;
};

struct Field {
    int playerSlot = 1;
    std::vector<FieldEntry> computers;  // computer car i (myID) at index i-1
};

// Number of computer cars: the single race's own count (0..9), 5 in a heat, 7 in the A-Main.
int computerCount(const RaceSetup& setup);

// Draws the field from the race's random source. Championship fields that cannot be used
// (too few, unknown or repeated car ids, or the player's car missing from the A-Main) are
// drawn as for a single race instead.
Field chooseField(const RaceSetup& setup, RaceRandom& random);

}  // namespace race
