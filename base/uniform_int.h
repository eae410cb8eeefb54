#pragma once
// Whole numbers evenly spread over a range, drawn from a 32-bit Mersenne Twister by our own
// arithmetic, so that a seed gives the same draws with every compiler and standard library.
// The engine and the race simulation both draw with it. The arithmetic is the one GCC's library
// uses for this engine and int (multiply the draw by the range's size and keep the high half,
// drawing again in the rare biased case), so the races and recordings seeded before it came keep
// their outcomes.

#include <cstdint>
#include <random>

namespace base {

inline int uniformInt(std::mt19937& engine, int lo, int hi) {
    const std::uint32_t span = static_cast<std::uint32_t>(hi) - static_cast<std::uint32_t>(lo);
    auto draw = [&engine] { return static_cast<std::uint32_t>(engine()); };
    if (span == UINT32_MAX) return static_cast<int>(draw() + static_cast<std::uint32_t>(lo));
    const std::uint32_t size = span + 1;
    std::uint64_t product = std::uint64_t{draw()} * size;
    auto low = static_cast<std::uint32_t>(product);
    if (low < size) {
        const std::uint32_t threshold = (0u - size) % size;
        while (low < threshold) {
            product = std::uint64_t{draw()} * size;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::uint32_t>(product >> 32) + static_cast<std::uint32_t>(lo));
}

}  // namespace base
