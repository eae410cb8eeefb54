// CPU cost of one race picture: a ten-car race (the player on the autopilot and nine computer
// cars) drawn at 1920 x 1080 on SDL's software renderer, the floor on machines without a GPU.
//
// BM_RaceTickOnly runs the race with no picture at all (the game's own work per tick);
// BM_RaceTickAndPictures draws the pictures a display of the given rate shows between two ticks
// (30: one a tick; 60: two). The per_picture counter of the second, less the first's cost per
// tick spread over its pictures, is what drawing one picture costs on that renderer. A real
// window (a GL renderer, in software where there is no GPU) fills its pixels another way and
// costs more: bench/window_frames.sh measures that one.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/scene_list.h"
#include "app/startup.h"
#include "game/game.h"

namespace {

struct RaceBench {
    std::filesystem::path dir;
    engine::Runtime rt;
    std::unique_ptr<engine::StorageBox> scores;
    std::unique_ptr<game::Game> game;

    static engine::RuntimeOptions options(double displayRate) {
        engine::RuntimeOptions o;
        o.headless = true;
        o.assetRoot = CT2_ASSET_DIR;
        o.pictureWidth = 1920;
        o.pictureHeight = 1080;
        o.virtualDisplayRate = displayRate;
        return o;
    }

    explicit RaceBench(double displayRate)
        : dir(std::filesystem::temp_directory_path() / ("ct2-race-frame-" + std::to_string(getpid()))),
          rt(options(displayRate)) {
        std::filesystem::create_directories(dir);
        game::Config config;
        config.dataDir = dir;
        config.assetRoot = CT2_ASSET_DIR;
        config.country = "US";
        config.serviceUrl = "http://127.0.0.1:9";
        config.autopilot = true;
        scores = app::openScores(config);
        game = std::make_unique<game::Game>(rt, *scores, config);
        app::startUp(*game, {});
        app::registerScenes(*game);
        game::store(*scores, game::settings::NoOppSingle, 9.0);
        game::store(*scores, game::settings::NoLapsSingle, 30.0);
        game::store(*scores, game::settings::TrackID, 4.0);
        game::store(*scores, game::settings::ShowAds, false);
        startRace();
    }
    // A new race, past its rolling start so the field is racing and spread out.
    void startRace() {
        game->scenes.gotoScene("game");
        for (int tick = 0; tick < 30 * 8; ++tick) rt.step();
    }
    // One tick of a race that is always under way: a finished race gives way to a new one, off the
    // clock.
    void step(benchmark::State& state) {
        if (game->scenes.currentName() != "game") {
            state.PauseTiming();
            startRace();
            state.ResumeTiming();
        }
        rt.step();
    }
    ~RaceBench() {
        game.reset();
        std::filesystem::remove_all(dir);
    }
};

void BM_RaceTickOnly(benchmark::State& state) {
    RaceBench bench(0);
    for (auto _ : state) bench.step(state);
    state.counters["per_tick"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RaceTickOnly)->Unit(benchmark::kMicrosecond)->MinTime(2);

void BM_RaceTickAndPictures(benchmark::State& state) {
    RaceBench bench(static_cast<double>(state.range(0)));
    double pictures = 0;
    for (auto _ : state) {
        int64_t before = bench.rt.picturesDrawn();
        bench.step(state);
        pictures += static_cast<double>(bench.rt.picturesDrawn() - before);
    }
    // Printed beside the figure, so that it is never read as the cost of a real window.
    state.SetLabel("SDL software renderer without a window; a window's cost: bench/window_frames.sh");
    state.counters["pictures_per_tick"] = pictures / static_cast<double>(state.iterations());
    state.counters["per_picture"] = benchmark::Counter(pictures, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RaceTickAndPictures)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

