#pragma once
// A small deterministic generator, so every run of the generator writes identical files.

#include <cstdint>

namespace ct2assets {

class SeededRandom {
public:
    explicit SeededRandom(std::uint32_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}

    std::uint32_t next() {
        // splitmix64, truncated: fast, well mixed, and independent of the platform.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
    }

    // Uniform in [-1, 1).
    float bipolar() { return static_cast<float>(next() / 2147483648.0 - 1.0); }
    // Uniform in [0, 1).
    float unit() { return static_cast<float>(next() / 4294967296.0); }

private:
    std::uint64_t state_;
};

}  // namespace ct2assets
