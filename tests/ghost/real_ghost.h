#pragma once
// Personal ghosts made of real runs: the race drives an online race and records it, and the ghost
// keeps the run's own car, spot and time, as the game keeps one.

#include <map>
#include <tuple>

#include "ghost/personal_ghosts.h"
#include "tests/race/recorded_runs.h"

namespace ghostfixture {

// The run on `track` of car `carId` (car 12 with both upgrades, any other without) of class index
// `carClass` from spot `spot`, driven by the autopilot or, with `lagTicks` > 0, by a player who
// reacts that many ticks late; made once per test program.
inline const ghost::PersonalGhost& realGhost(int track, int carClass, int spot, int carId = 12, int lagTicks = 0) {
    static std::map<std::tuple<int, int, int, int, int>, ghost::PersonalGhost> made;
    auto [at, added] = made.try_emplace({track, carClass, spot, carId, lagTicks});
    if (added) {
        const race::RecordedRun run =
            race::recordRun(track, static_cast<race::CarClass>(carClass), spot,
                            lagTicks > 0 ? race::lateReactingPlayer(track, lagTicks) : race::Driver{}, carId);
        ghost::PersonalGhost& g = at->second;
        g.track = track;
        g.ticks = run.ownTicks;
        g.carClass = carClass;
        g.carId = carId;
        g.carNumber = 33;
        g.startSpot = spot;
        g.recording = run.recording;
        g.engineUpgrade = run.published.engineUpgrade;
        g.tyreUpgrade = run.published.tyreUpgrade;
    }
    return at->second;
}

}  // namespace ghostfixture
