#pragma once
// The one random source of a race: every draw of the simulation comes from here, so the same
// seed gives the same race.

#include <cstdint>
#include <random>

#include "base/uniform_int.h"

namespace race {

class RaceRandom {
public:
    explicit RaceRandom(std::uint32_t seed) : engine_(seed) {}

    // A uniform whole number from lo to hi, both included.
    int random(int lo, int hi) { return base::uniformInt(engine_, lo, hi); }

private:
    std::mt19937 engine_;
};

}  // namespace race
