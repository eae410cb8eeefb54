// The driving search over many real runs: the autopilot's on every track, class and start spot,
// and a late-reacting player's that hits the walls, each recorded as the game records it. Prints
// one line per run (whether the car was driven along it, whether the search found its race time
// to the tick, how long the search took) and the totals. Too long for the test suite, which keeps
// a few of these runs.
//
// usage: drive_sweep [FIRST_TRACK LAST_TRACK]

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "race/sim/drivability.h"
#include "race/sim/race_clock.h"
#include "tests/race/recorded_runs.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--help") {
        std::printf("usage: drive_sweep [FIRST_TRACK LAST_TRACK]\n");
        return 0;
    }
    const int first = argc > 2 ? std::atoi(argv[1]) : 1;
    const int last = argc > 2 ? std::atoi(argv[2]) : race::kTrackCount;
    const race::CarClass classes[] = {race::CarClass::Midget, race::CarClass::Modified, race::CarClass::LateModel,
                                      race::CarClass::Sprint};
    int runs = 0, driven = 0, timed = 0, lostAtWall = 0;
    double slowest = 0, total = 0;
    for (int track = first; track <= last; ++track) {
        for (race::CarClass carClass : classes) {
            for (int kind = 0; kind < 3; ++kind) {
                const bool late = kind == 2;
                const int spot = kind == 1 ? 2 : 1;
                const race::RecordedRun run = late ? race::recordRun(track, carClass, spot, race::lateReactingPlayer(track, 5))
                                                   : race::recordRun(track, carClass, spot);
                const auto start = std::chrono::steady_clock::now();
                const race::DrivenPath path = race::driveAlong(run.recording, track, spot, race::DrivenCar{carClass});
                const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                const bool onTime = path.finishTick && path.clockStartTick &&
                                    race::RaceClock::valueAfter(*path.finishTick - *path.clockStartTick) == *run.published.raceTime;
                ++runs;
                driven += path.drivable;
                timed += onTime;
                lostAtWall += path.lostAtWall;
                total += ms;
                slowest = std::max(slowest, ms);
                std::printf("track %d class %d %s: %s%s, race time %s, %.0f ms, %d wall contacts\n", track, static_cast<int>(carClass),
                            late ? "late-reacting" : (spot == 1 ? "spot 1" : "spot 2"), path.drivable ? "driven" : path.reason.c_str(),
                            path.lostAtWall ? " (lost at a wall)" : "", onTime ? "found" : "not found", ms, run.wallContacts);
                std::fflush(stdout);
            }
        }
    }
    std::printf("%d runs: %d driven, %d race times found to the tick, %d lost at a wall; %.0f ms on average, %.0f ms at most\n",
                runs, driven, timed, lostAtWall, total / runs, slowest);
}
