// Ticks per second of a ten-car race (the player on the autopilot and nine computer cars),
// one core, no display.

#include <benchmark/benchmark.h>

#include <memory>

#include "race/race.h"

namespace {

// Builds the same setup for a given track each time and times single ticks of a race made from it,
// swapping in a new race once the player has finished, so the loop can run for any number of
// iterations.
race::RaceSetup tenCarRace(int track, const char* classCode) {
    race::RaceSetup setup;
    setup.track = track;
    setup.classCode = classCode;
    setup.carId = 7;
    setup.laps = 30;
    setup.opponents = 9;
    setup.difficulty = 2;
    setup.seed = 2024;
    setup.autopilot = true;
    return setup;
}

void BM_RaceTicks(benchmark::State& state) {
    const race::RaceSetup setup = tenCarRace(static_cast<int>(state.range(0)), "b");
    auto r = std::make_unique<race::Race>(setup);
    for (auto _ : state) {
        if (r->playerFinished()) {
            // Constructing the replacement race stays off the clock, so the reported time covers
            // ticks and the finish check.
            state.PauseTiming();
            r = std::make_unique<race::Race>(setup);
            state.ResumeTiming();
        }
        r->tick();
    }
    state.SetItemsProcessed(state.iterations());
    // kIsRate divides the count by the measured time: 50000 iterations in 2 seconds give 25000.
    state.counters["ticks_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                            benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RaceTicks)->Arg(1)->Arg(4)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace

