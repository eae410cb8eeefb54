// The driving search over many real runs: the autopilot's on every track, class and start spot,
// and late-reacting players' that hit the walls, each recorded as the game records it. Prints
// one line per run (whether the car was driven along it, whether the search found its race time
// to the tick, how long the search took) and the totals. Too long for the test suite, which keeps
// a few of these runs.
//
// usage: drive_sweep [FIRST_TRACK LAST_TRACK] [--every-car] [--lags FIRST LAST]
//   --every-car   the autopilot's runs with car 1 and car 12, each with and without upgrades
//                 (by default car 12 with both)
//   --lags        late-reacting players reacting FIRST..LAST ticks late (by default 5 only)

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "race/drivability.h"
#include "race/race_clock.h"
#include "tests/race/recorded_runs.h"

namespace {

struct Car {
    int id;
    int upgrades;
};

struct Totals {
    int runs = 0, driven = 0, timed = 0, lostAtWall = 0, unfinished = 0;
    double slowest = 0, total = 0;
    double mostBudget = 0;  // the largest share of the work budget a run needed
};

void sweep(const race::RecordedRun& run, int track, race::CarClass carClass, int spot, Car car, const std::string& who, Totals& t) {
    if (!run.finished) {  // not a race anyone could publish
        ++t.unfinished;
        std::printf("track %d class %d %s: did not finish\n", track, static_cast<int>(carClass), who.c_str());
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    // Without a budget, to see how much of it each real run needs.
    const race::DrivenPath path = race::driveAlong(run.recording, track, spot, race::DrivenCar{carClass, car.id, car.upgrades, car.upgrades},
                                                   std::numeric_limits<std::uint64_t>::max());
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const bool onTime = path.finishTick && path.clockStartTick &&
                        race::RaceClock::valueAfter(*path.finishTick - *path.clockStartTick) == *run.published.raceTime;
    ++t.runs;
    t.driven += path.drivable;
    t.timed += onTime;
    t.lostAtWall += path.lostAtWall;
    t.total += ms;
    t.slowest = std::max(t.slowest, ms);
    const double budgetShare = static_cast<double>(path.statesStepped) / static_cast<double>(race::stepBudget(run.recording));
    t.mostBudget = std::max(t.mostBudget, budgetShare);
    std::printf("track %d class %d car %d upgrades %d %s: %s%s, race time %s, %.0f ms, %d wall contacts, %.1f%% of the budget (%llu states)\n", track,
                static_cast<int>(carClass), car.id, car.upgrades, who.c_str(), path.drivable ? "driven" : path.reason.c_str(),
                path.lostAtWall ? " (lost at a wall)" : "", onTime ? "found" : "not found", ms, run.wallContacts, 100 * budgetShare,
                static_cast<unsigned long long>(path.statesStepped));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1, last = race::kTrackCount, firstLag = 5, lastLag = 5;
    std::vector<Car> cars{{12, 10}};
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            std::printf("usage: drive_sweep [FIRST_TRACK LAST_TRACK] [--every-car] [--lags FIRST LAST]\n");
            return 0;
        }
        if (arg == "--every-car") {
            cars = {{12, 10}, {12, 0}, {1, 0}, {1, 10}};
        } else if (arg == "--lags" && i + 2 < argc) {
            firstLag = std::atoi(argv[++i]);
            lastLag = std::atoi(argv[++i]);
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() == 2) first = std::atoi(positional[0].c_str()), last = std::atoi(positional[1].c_str());
    const race::CarClass classes[] = {race::CarClass::Midget, race::CarClass::Modified, race::CarClass::LateModel,
                                      race::CarClass::Sprint};
    Totals autopilot, late;
    for (int track = first; track <= last; ++track) {
        for (race::CarClass carClass : classes) {
            for (const Car& car : cars) {
                for (int spot : {1, 2}) {
                    const race::RecordedRun run = race::recordRun(track, carClass, spot, nullptr, car.id, car.upgrades);
                    sweep(run, track, carClass, spot, car, spot == 1 ? "spot 1" : "spot 2", autopilot);
                }
            }
            for (int lag = firstLag; lag <= lastLag; ++lag) {
                const race::RecordedRun run = race::recordRun(track, carClass, 1, race::lateReactingPlayer(track, lag));
                sweep(run, track, carClass, 1, {12, 10}, "late-reacting by " + std::to_string(lag), late);
            }
        }
    }
    for (const auto& [what, t] : {std::pair{"autopilot", autopilot}, std::pair{"late-reacting", late}}) {
        if (t.runs == 0) continue;
        std::printf("%s: %d runs: %d driven, %d race times found to the tick, %d lost at a wall; %.0f ms on average, %.0f ms at most,"
                    " %.1f%% of the work budget at most (%d more did not finish)\n",
                    what, t.runs, t.driven, t.timed, t.lostAtWall, t.total / t.runs, t.slowest, 100 * t.mostBudget, t.unfinished);
    }
}
