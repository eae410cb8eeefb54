#pragma once
// The gap to the recorded car of a challenge at each line the player crosses in sequence: the
// player's racing tick there minus the recorded car's at the same crossing. Negative: the
// player is ahead. Plain C++.

#include <optional>
#include <string>

#include "ghost/ghost_crossings.h"

namespace ghost {

struct GapReading {
    int crossing = 0;  // the player's `CheckCounter` after the crossing (1 the first start/finish)
    int ticks = 0;     // player's tick minus the recorded car's
    bool finish = false;
};

class LiveGap {
public:
    LiveGap(GhostCrossings crossings, int laps);

    // Called after every racing tick with the player's lines crossed in sequence and the racing
    // tick (the first after the start is 1). A new reading when the player has just crossed a line
    // that the recorded car crossed too; nothing otherwise.
    std::optional<GapReading> update(int checkCounter, int racingTick);
    const std::optional<GapReading>& last() const { return last_; }
    const GhostCrossings& crossings() const { return crossings_; }

private:
    GhostCrossings crossings_;
    int finishCrossing_;
    int seen_ = 0;
    std::optional<GapReading> last_;
};

// A gap as the race shows it: "-0.42 s" ahead, "+0.31 s" behind, "0.00 s" level.
std::string gapText(int ticks);

}  // namespace ghost
