#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "engine/uniform_int.h"
#include "race/sim/uniform_int.h"

// The engine and the race simulation each hold the draw, as neither may include the other; the
// game seeds races from the engine's draws, so the two must never drift apart.
TEST(UniformIntAgreement, EngineAndRaceDrawTheSame) {
    const int ranges[][2] = {{1, 6}, {-900, 900}, {0, INT_MAX}, {-1, INT_MAX}, {INT_MIN, INT_MAX}, {5, 5}};
    for (const auto& range : ranges) {
        std::mt19937 a(11), b(11);
        for (int i = 0; i < 3000; ++i)
            ASSERT_EQ(engine::uniformInt(a, range[0], range[1]), race::uniformInt(b, range[0], range[1]));
    }
}
