#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "base/uniform_int.h"

namespace {

struct Range {
    int lo, hi;
};

// Small ranges, whole-width ones, and ones just over half the engine's width, where about
// every second draw is thrown away and drawn again.
const Range kRanges[] = {
    {0, 0},      {1, 6},      {-5, 5},           {0, 1},           {1, 100},
    {-1000, -1}, {0, 1 << 30}, {1, INT_MAX},     {INT_MIN, 0},     {INT_MIN, INT_MAX},
    {-1, INT_MAX}, {INT_MIN, 1}, {INT_MIN + 1, INT_MAX}, {0, 2'147'483'000},
};

std::vector<int> draws(std::uint32_t seed, Range range, int count) {
    std::mt19937 engine(seed);
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(base::uniformInt(engine, range.lo, range.hi));
    return out;
}

TEST(UniformInt, StaysInsideEveryRange) {
    for (const Range& range : kRanges)
        for (int value : draws(3, range, 2000)) {
            ASSERT_GE(value, range.lo);
            ASSERT_LE(value, range.hi);
        }
}

// Fixed draws for a fixed seed: the same on every platform the game is built for.
TEST(UniformInt, SeedSevenGivesTheKnownDraws) {
    EXPECT_EQ(draws(7, {1, 6}, 10), (std::vector<int>{1, 2, 5, 2, 3, 6, 5, 3, 6, 2}));
    EXPECT_EQ(draws(7, {-1000, 1000}, 5), (std::vector<int>{-848, -546, 560, -362, -123}));
}

#ifdef __GLIBCXX__
// Races and recordings seeded before this code came were drawn by GCC's library: every draw,
// including the redraws near a range's edges, must come out the same.
TEST(UniformInt, DrawsAsGccsLibraryDoes) {
    for (const Range& range : kRanges)
        for (std::uint32_t seed : {1u, 7u, 20240611u}) {
            std::mt19937 ours(seed), theirs(seed);
            std::uniform_int_distribution<int> library(range.lo, range.hi);
            for (int i = 0; i < 5000; ++i)
                ASSERT_EQ(base::uniformInt(ours, range.lo, range.hi), library(theirs))
                    << "range " << range.lo << ".." << range.hi << " seed " << seed << " draw " << i;
            EXPECT_EQ(ours(), theirs()) << "both used the same number of engine draws";
        }
}
#endif

}  // namespace
