#include <gtest/gtest.h>

#include <string>

#include "race/lap_state.h"
#include "race/race_clock.h"

namespace race {
namespace {

TEST(RaceClock, ShowsHundredthsAsTheGameCountsThem) {
    const char* shown[] = {"00", "03", "06", "09", "13", "16", "19", "23", "26", "29", "33", "36", "39", "42", "46",
                           "49", "52", "56", "59", "62", "65", "69", "72", "75", "79", "82", "85", "89", "92", "95"};
    RaceClock clock;
    for (const char* h : shown) {
        EXPECT_EQ(clock.text(), std::string("0.") + h);
        clock.advance();
    }
    EXPECT_EQ(clock.text(), "1.00");
    EXPECT_EQ(clock.ticks(), 30);
}

TEST(RaceClock, TwelveSecondsAndTenFrames) {
    RaceClock clock;
    for (int i = 0; i < 12 * 30 + 10; ++i) clock.advance();
    EXPECT_EQ(clock.text(), "12.33");
    EXPECT_DOUBLE_EQ(clock.value(), 12.33);
    EXPECT_DOUBLE_EQ(RaceClock::valueAfter(12 * 30 + 10), 12.33);
    clock.reset();
    EXPECT_EQ(clock.text(), "0.00");
}

// Lap and race times are compared, stored and printed as these numbers: each must be exactly the
// number its text shows, so that 7.69 prints as 7.69 and equal times compare equal.
TEST(RaceClock, ValueIsTheNumberItsTextShows) {
    RaceClock clock;
    for (int ticks = 0; ticks < 30 * 400; ++ticks, clock.advance()) {
        ASSERT_EQ(clock.value(), std::stod(clock.text())) << clock.text();
        ASSERT_EQ(RaceClock::valueAfter(ticks), clock.value()) << clock.text();
    }
}

// Crossings in order; each row lists the lines crossed and the lap state after them.
TEST(LapCounting, OnlyTheLineThatIsDueCounts) {
    struct Case {
        std::vector<int> lines;
        int lap, checkPoint, counter;
    } cases[] = {
        {{0, 1, 2, 3, 4, 5, 6, 7, 0}, 2, 1, 9},
        {{0, 1, 2, 3, 5, 6, 7, 0}, 1, 4, 4},        // checkpoint 4 missed: nothing after counts
        {{0, 1, 2, 3, 5, 4, 5, 6, 7, 0}, 2, 1, 9},  // going back for it puts things right
        {{0, 0, 0, 7, 6}, 1, 1, 1},                 // repeats and wrong-way lines do nothing
        {{1, 2, 0}, 1, 1, 1},
    };
    for (const Case& c : cases) {
        LapState lap;
        for (int line : c.lines) {
            countLap(lap, line);
            advanceCheckPoint(lap, line);
        }
        EXPECT_EQ(lap.Lap, c.lap);
        EXPECT_EQ(lap.CheckPoint, c.checkPoint);
        EXPECT_EQ(lap.CheckCounter, c.counter);
    }
}

}  // namespace
}  // namespace race
