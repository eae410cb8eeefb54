// Time to check one published ten-lap recording, as create.php does before storing it: a clean
// run, a run full of wall contacts (whose spins make the check look for the walls), a run that
// takes the full 300 seconds, and a forged run refused on its first tick.

#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "race/drivability.h"
#include "race/recording_check.h"
#include "tests/race/recorded_runs.h"

namespace {

struct BenchRun {
    std::string text;
    race::PublishedRun published;
};

BenchRun benchRun(const race::RecordedRun& run) { return {race::recordingText(run.recording), run.published}; }

void checkEach(benchmark::State& state, const BenchRun& run, bool accepted) {
    for (auto _ : state) {
        const race::RecordingVerdict verdict = race::checkRecording(run.text, run.published);
        if (verdict.accepted() != accepted) {
            state.SkipWithError(("unexpected verdict: " + verdict.reason).c_str());
            break;
        }
        benchmark::DoNotOptimize(verdict);
    }
    state.counters["bytes"] = static_cast<double>(run.text.size());
}

void BM_CheckAutopilotRun(benchmark::State& state) {
    static std::map<int, BenchRun> runs;
    const int track = static_cast<int>(state.range(0));
    if (!runs.contains(track)) runs[track] = benchRun(race::recordRun(track, race::CarClass::Sprint, 1));
    checkEach(state, runs[track], true);
}
BENCHMARK(BM_CheckAutopilotRun)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_CheckRunWithWallContacts(benchmark::State& state) {
    static const BenchRun run = benchRun(race::recordRun(4, race::CarClass::Midget, 1, race::lateReactingPlayer(4, 5)));
    checkEach(state, run, true);
}
BENCHMARK(BM_CheckRunWithWallContacts)->Unit(benchmark::kMillisecond);

// A run that stands on the grid for more than three minutes: the most samples publishing takes.
void BM_CheckThreeHundredSecondRun(benchmark::State& state) {
    static const BenchRun run =
        benchRun(race::recordRun(3, race::CarClass::Modified, 1, race::waitingPlayer(3, 6300)));
    checkEach(state, run, true);
}
BENCHMARK(BM_CheckThreeHundredSecondRun)->Unit(benchmark::kMillisecond);

void BM_CheckForgedRun(benchmark::State& state) {
    static const BenchRun run = [] {
        race::RecordedRun forged = race::recordRun(1, race::CarClass::Sprint, 1);
        for (race::Sample& s : forged.recording.samples) s.dx *= 1.3, s.dy *= 1.3;
        return benchRun(forged);
    }();
    checkEach(state, run, false);
}
BENCHMARK(BM_CheckForgedRun)->Unit(benchmark::kMillisecond);

// The search that drives the claimed car along a clean ten-lap run with the game's controls.
void BM_DriveAutopilotRun(benchmark::State& state) {
    static std::map<int, race::RecordedRun> runs;
    const int track = static_cast<int>(state.range(0));
    if (!runs.contains(track)) runs[track] = race::recordRun(track, race::CarClass::Sprint, 1);
    const race::RecordedRun& run = runs[track];
    for (auto _ : state) {
        const race::DrivenPath driven = race::driveAlong(run.recording, track, 1, race::DrivenCar{}, race::stepBudget(run.recording));
        if (!driven.drivable) {
            state.SkipWithError(("unexpected verdict: " + driven.reason).c_str());
            break;
        }
        benchmark::DoNotOptimize(driven);
    }
}
BENCHMARK(BM_DriveAutopilotRun)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

