/*
 * Runs one ten-lap race from a standing start, optionally writing the player's samples to a file,
 * optionally against a recorded car, and prints the result as one JSON line. The order matters:
 * load the opponent, run the waiting ticks, start, race to the finish or the tick limit, note the
 * results, roll on, then close the recording.
 */
#include "online_mode.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "race/online_run.h"
#include "race/recording.h"
#include "race/race.h"

namespace racetool {

namespace {

// A race the autopilot has not finished by then has gone wrong.
constexpr int kTickLimit = (60 + 10 * 120) * 30;

// Each lap is the gap between two neighbouring line crossings, so n crossings give n - 1 laps:
// crossings at ticks 150, 1050 and 1940 make laps of 900 and 890 ticks. With none or one the array
// stays empty.
nlohmann::ordered_json lapTimes(const race::Race& r, int car) {
    nlohmann::ordered_json laps = nlohmann::ordered_json::array();
    const std::vector<int>& crossings = r.lineTicks(car);
    for (std::size_t k = 1; k < crossings.size(); ++k) laps.push_back(race::RaceClock::valueAfter(crossings[k] - crossings[k - 1]));
    return laps;
}

}  // namespace

int runOnlineRace(const Options& options) {
    std::optional<race::Recording> against;
    if (options.against) {
        std::string error;
        against = race::loadRecording(*options.against, error);
        if (!against) {
            std::cerr << "ct2-race: --against " << options.against->string() << ": " << error << "\n";
            return 2;
        }
    }
    // Counted now because `against` is moved into the OnlineRun below.
    const std::size_t recordedSamples = against ? against->samples.size() : 0;
    std::unique_ptr<race::RecordingFile> file;
    if (options.record) file = std::make_unique<race::RecordingFile>(*options.record);

    race::Race r(options.setup);
    // The callback holds `file` by reference, so `file` must be declared before `run` to outlive
    // it.
    race::OnlineRun run(r, [&](const race::Sample& sample) { if (file) file->append(sample); }, std::move(against));
    const auto began = std::chrono::steady_clock::now();
    for (int i = 0; i < race::kStandingStartTicks; ++i) r.tick();
    r.start();
    while (!r.playerFinished() && r.ticks() < kTickLimit) r.tick();
    // ticks() has counted the wait before the start as well, so that is taken off.
    const int finishTicks = r.ticks() - race::kStandingStartTicks;
    // Taken at the finish, as the game takes it: the clock runs on while the race rolls on.
    const double publishedTime = r.raceClock().value();  // as the Total Time read-out shows it
    if (r.playerFinished()) {
        for (int i = 0; i < race::kFinishedRollTicks; ++i) r.tick();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // Closed before the finish is tested, so a run stopped by the tick limit still ends its
    // recording properly.
    if (file) {
        file->finish();
        if (!file->ok()) {
            std::cerr << "ct2-race: --record: " << file->error() << "\n";
            return 1;
        }
    }
    if (!r.playerFinished()) {
        std::cerr << "ct2-race: the player's car did not finish within " << kTickLimit << " ticks\n";
        return 1;
    }

    nlohmann::ordered_json out = {
        {"mode", options.against ? "challenge" : "create"},
        {"track", options.setup.track},
        {"class", options.className},
        {"laps", options.setup.laps},
        {"player", r.player().myColor()},
        {"side", r.playerSlot()},
        {"multiresult", r.multiresult()},
        {"final_time", publishedTime},
        {"lap_times", lapTimes(r, 0)},
        {"best_lap", r.bestLap()},
        {"ticks", finishTicks},
        {"samples", file ? file->samples() : 0},
    };
    if (options.against) {
        const race::ComputerCar& recorded = *r.computers().front();
        // The recorded car's own finish, not the stop the player's finish puts it to.
        const bool finished = r.multiresult() != "me,op";
        out["recorded_car"] = {{"car", recorded.myColor()},
                               {"samples", recordedSamples},
                               {"finished", finished},
                               {"lap_times", lapTimes(r, 1)}};
    }
    out["wall_seconds"] = wall;
    // Uses all ticks, the wait and the roll after the finish included, because the wall time spans
    // them too.
    out["ticks_per_second"] = wall > 0 ? r.ticks() / wall : 0.0;
    std::cout << out.dump() << "\n";
    return 0;
}

}  // namespace racetool
