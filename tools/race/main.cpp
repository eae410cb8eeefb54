// ct2-race: one headless race with the player's car on the autopilot (a race against computer
// cars, or the online race with its recording), or the check of a race recording; prints the
// result as one JSON line. See kUsage
// for the arguments and the fields.

#include <chrono>
#include <iostream>
#include <string>
#include <nlohmann/json.hpp>

#include "check_mode.h"
#include "online_mode.h"
#include "race/race.h"
#include "race_options.h"

namespace {

constexpr int kTicksPerSecond = 30;
// A race the autopilot has not finished by then has gone wrong.
int tickLimit(int laps) { return (60 + laps * 120) * kTicksPerSecond; }

nlohmann::ordered_json lapTimes(const race::Race& r) {
    nlohmann::ordered_json times = nlohmann::ordered_json::object();
    for (int car = 0; car < r.carCount(); ++car) {
        const int id = car == 0 ? r.player().myColor() : r.computers()[car - 1]->myColor();
        const std::vector<int>& crossings = r.lineTicks(car);
        nlohmann::ordered_json laps = nlohmann::ordered_json::array();
        for (std::size_t k = 1; k < crossings.size(); ++k) {
            laps.push_back(race::RaceClock::valueAfter(crossings[k] - crossings[k - 1]));
        }
        times[std::to_string(id)] = laps;
    }
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--version") {
        std::cout << "ct2-race " << CT2_VERSION << "\n";
        return 0;
    }
    std::string error;
    auto options = racetool::parseOptions({argv + 1, argv + argc}, error);
    if (!options) {
        std::cerr << "ct2-race: " << error << "\n" << racetool::kUsage;
        return 2;
    }
    if (options->help) {
        std::cout << racetool::kUsage;
        return 0;
    }
    if (options->check) return racetool::runCheck(*options);
    if (options->online()) return racetool::runOnlineRace(*options);
    const race::RaceSetup& setup = options->setup;
    race::Race r(setup);
    const auto began = std::chrono::steady_clock::now();
    while (!r.playerFinished() && r.ticks() < tickLimit(setup.laps)) r.tick();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (!r.playerFinished()) {
        std::cerr << "ct2-race: the player's car did not finish within " << tickLimit(setup.laps) << " ticks\n";
        return 1;
    }

    nlohmann::ordered_json order = nlohmann::ordered_json::array();
    for (int id : r.finishingOrder()) order.push_back({{"car", id}, {"player", id == r.player().myColor()}});
    nlohmann::ordered_json out = {
        {"track", setup.track},
        {"class", options->className},
        {"laps", setup.laps},
        {"opponents", setup.opponents},
        {"difficulty", setup.difficulty},
        {"seed", setup.seed},
        {"player", r.player().myColor()},
        {"order", order},
        {"singleresult", r.singleresult()},
        {"lap_times", lapTimes(r)},
        {"best_lap", r.bestLap()},
        {"ticks", r.ticks()},
        {"wall_seconds", wall},
        {"ticks_per_second", wall > 0 ? r.ticks() / wall : 0.0},
    };
    std::cout << out.dump() << "\n";
    return 0;
}
