#pragma once
#include <cstdint>
#include <random>

namespace engine {

// Uniform whole numbers from a seedable source; the same seed gives the same draws.
class Random {
public:
    explicit Random(uint32_t seed = 1) : engine_(seed) {}
    void seed(uint32_t seed) { engine_.seed(seed); }
    // A whole number from lo to hi, both included, each equally likely.
    int between(int lo, int hi) {
        if (hi < lo) return lo;
        return std::uniform_int_distribution<int>(lo, hi)(engine_);
    }
    int upTo(int n) { return between(1, n); }  // 1 to n

private:
    std::mt19937 engine_;
};

}  // namespace engine
