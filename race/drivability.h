#pragma once
// Whether a car could really have driven a recorded path. The recording holds no inputs, but its
// car, its controls and its physics are the race's own and deterministic: a search drives the
// claimed car from its start spot with the game's per-tick controls (steering left, none or right,
// a fresh press that starts the turn slowly again, and throttle forward, none or brake) through
// the race's own physics world, walls included, and keeps the few states that land on each
// sample within the recording's rounding. The first sample that no control reaches refuses the
// path.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "race/car_classes.h"
#include "race/player_input.h"
#include "race/recording.h"

namespace race {

// The most work one check may take: states stepped through the physics world per tick of the
// recording. The real runs of the drive sweep need at most a fraction of it; a recording that needs
// more is refused as too costly to check, so that no one can tie up the race service with
// recordings that take seconds each.
constexpr std::uint64_t kStatesSteppedPerTick = 1000;
// And at most this many for any one recording however long, some 30 seconds of one core: the
// costliest real run of the drive sweep (a player reacting half a second late, 1,250 wall contacts
// over 13,700 ticks) needs 5.3 million.
constexpr std::uint64_t kStatesSteppedAtMost = 8'000'000;
// The game's own checks must not hold its screen up for long: they step at most this many states a
// tick (a clean run needs under ten) and, past it, leave the last word to the race service.
constexpr std::uint64_t kGameStatesSteppedPerTick = 40;

struct DrivenCar {
    CarClass carClass = CarClass::Sprint;
    int carId = 12;
    int engineUpgrade = kBestUpgrade;
    int tyreUpgrade = kBestUpgrade;
};

struct DrivenPath {
    bool drivable = false;
    std::size_t failedSample = 0;  // 1-based; set when not drivable
    std::string reason;            // "sample 812: no control reaches it: 0.41 points too far"
    // The search lost the path while the car scraped along a wall, where the contact solver's
    // float sums can carry the states it keeps away from the car's: a failure that does not show
    // a forgery.
    bool lostAtWall = false;
    // Racing ticks (the first tick after the start is 1) on which the driven car's first touch of
    // the start/finish line started the race clock and its finishing touch ended its ten laps.
    std::optional<int> clockStartTick;
    std::optional<int> finishTick;
    // The largest miss of a sample by the states kept, beyond the recording's rounding: how close
    // real runs come to the float tolerance.
    double largestMiss = 0;
    // The work the search did, and whether it gave up at `failedSample` for want of budget.
    std::uint64_t statesStepped = 0;
    bool tooCostly = false;
};

// The states a search along `recording` may step: `perTick` for each of its ticks, and never more
// than kStatesSteppedAtMost.
std::uint64_t stepBudget(const Recording& recording, std::uint64_t perTick = kStatesSteppedPerTick);

// The car's body as the physics engine holds it after a tick (metres, radians), for a bench that
// follows where a real run's true states go in the search.
struct SearchedBody {
    double x = 0, y = 0, angle = 0, vx = 0, vy = 0, spin = 0;
};
// Called after each sample (1-based) with every state that reached it and the states kept.
using SearchWatch = std::function<void(std::size_t sample, const std::vector<SearchedBody>& reached, const std::vector<SearchedBody>& kept)>;

// Drives `car` on `track` from the online start spot `spot` (1 or 2) along `recording`, giving up
// as too costly once it has stepped more than `budget` states.
DrivenPath driveAlong(const Recording& recording, int track, int spot, const DrivenCar& car, std::uint64_t budget,
                      const SearchWatch& watch = nullptr);

// Steps the search's world with one input a racing tick, each state put back into the world
// before its next tick as the search does: the body after each tick. Against the race's own bodies
// this shows how faithfully a kept state is put back.
std::vector<SearchedBody> replayInputs(int track, int spot, const DrivenCar& car, const std::vector<PlayerInput>& inputs);

}  // namespace race
