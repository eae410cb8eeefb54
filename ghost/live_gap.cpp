/*
 * Matches the player's crossings with the recorded car's by number, giving at most one reading for
 * each, and writes a gap as text.
 */
#include "ghost/live_gap.h"

#include <cstdio>
#include <cstdlib>

#include "race/lap_state.h"
#include "race/track_world.h"

namespace ghost {

LiveGap::LiveGap(GhostCrossings crossings, int laps)
    : crossings_(std::move(crossings)), finishCrossing_(laps * race::kLineCount + 1) {}

std::optional<GapReading> LiveGap::update(int checkCounter, int racingTick) {
    if (checkCounter <= seen_) return std::nullopt;
    // Counts as seen even when the recorded car has no tick for it; last_ then keeps the earlier
    // reading.
    seen_ = checkCounter;
    const std::optional<int> recorded = crossings_.tickOf(checkCounter);
    if (!recorded) return std::nullopt;
    last_ = GapReading{checkCounter, racingTick - *recorded, checkCounter == finishCrossing_};
    return last_;
}

std::string gapText(int ticks) {
    char text[32];
    const double seconds = std::abs(ticks) / race::kTicksPerSecond;
    // The number is printed from the absolute value, so the sign is picked separately and zero
    // gets none.
    std::snprintf(text, sizeof text, "%s%.2f s", ticks < 0 ? "-" : ticks > 0 ? "+" : "", seconds);
    return text;
}

}  // namespace ghost
