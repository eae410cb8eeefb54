/*
 * Counts race time at 30 ticks a second and gives it as text or as a number.
 */
#include "race/race_clock.h"

#include <cmath>
#include <cstdio>

namespace race {

void RaceClock::advance() {
    ++ticks_;
    ++frames_;
    hundredths_ += 3.3;
    if (frames_ == 30) {
        frames_ = 0;
        hundredths_ = 0;
        ++seconds_;
    }
}

int RaceClock::shownHundredths() const { return static_cast<int>(std::floor(hundredths_)); }

std::string RaceClock::text() const {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d.%02d", seconds_, shownHundredths());
    return buffer;
}

double RaceClock::valueAfter(int ticks) {
    RaceClock clock;
    for (int i = 0; i < ticks % 30; ++i) clock.advance();
    // After 35 ticks, five advances add up to 16.5, shown as 16, so the value is (100 + 16) /
    // 100.0 = 1.16.
    return (ticks / 30 * 100 + clock.shownHundredths()) / 100.0;
}

}  // namespace race
