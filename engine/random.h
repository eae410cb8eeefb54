#pragma once
#include <cstdint>
#include <random>

#include "base/uniform_int.h"

namespace engine {

// Uniform whole numbers from a seedable source; the same seed gives the same draws.
class Random {
public:
    explicit Random(uint32_t seed = 1) : engine_(seed) {}
    void seed(uint32_t seed) { engine_.seed(seed); }
    // A whole number from lo to hi, both included, each equally likely.
    int between(int lo, int hi) {
        if (hi < lo) return lo;
        return base::uniformInt(engine_, lo, hi);
    }
    int upTo(int n) { return between(1, n); }  // 1 to n

private:
    std::mt19937 engine_;
};

}  // namespace engine
