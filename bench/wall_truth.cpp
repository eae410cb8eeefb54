// Follows a late-reacting player's true car through the driving search: the race is run with a
// known input script, and its body after every racing tick is compared with
//   - the search's own world stepped with the same inputs, each state put back before its next
//     tick as the search puts back a kept state (how faithful a restore is), and
//   - the states the search reached and kept on each sample (whether the true state is ever
//     generated, and whether it is then ranked out).
// Prints the first tick where a restore drifts, and every sample where the true state leaves
// the states kept.
//
// usage: wall_truth TRACK CLASS LAG [--all]
//   CLASS 1..4; LAG the ticks the player reacts late; --all prints every sample where the truth
//   is not kept, not only the first few

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <limits>
#include <string>
#include <vector>

#include "race/autopilot.h"
#include "race/drivability.h"
#include "race/race.h"
#include "race/recorded_path.h"
#include "race/recording.h"

namespace {

struct TrueRun {
    race::Recording recording;
    std::vector<race::PlayerInput> inputs;   // one a racing tick
    std::vector<race::SearchedBody> bodies;  // after each racing tick
    std::vector<bool> wallStarts;            // a wall contact began on the racing tick
};

race::SearchedBody bodyOf(const b2Body& b) {
    return {b.GetPosition().x, b.GetPosition().y, b.GetAngle(), b.GetLinearVelocity().x, b.GetLinearVelocity().y, b.GetAngularVelocity()};
}

// The late-reacting player of the sweeps, driven here so that every input it gives is known.
TrueRun record(int track, race::CarClass carClass, int lag) {
    race::RaceSetup setup;
    setup.track = track;
    setup.classCode = std::string(race::classData(carClass).code);
    setup.carId = 12;
    setup.engineUpgrade = setup.tyreUpgrade = 10;
    setup.laps = 10;
    setup.throttleHeld = false;
    setup.online = race::OnlineSetup{1, 1, 1, 1};
    race::Race race(setup);
    race::Autopilot pilot(track);
    std::deque<race::PlayerInput> pending;
    int driverTicks = 0;
    TrueRun run;
    race::Recorder recorder(race.player().position());
    race::PlayerInput given;
    bool racingTick = false;
    race.onPlayerDriven([&] {
        if (auto sample = recorder.tick(race.player().position(), race.player().rotation())) run.recording.samples.push_back(*sample);
        run.inputs.push_back(given);
        racingTick = true;
    });
    race.start();
    int rollOn = 90;
    bool finished = false;
    while (rollOn > 0 && race.ticks() < 30 * 600) {
        given = race.player().input();
        if (race.started()) {
            pending.push_back(pilot.decide(race.player()));
            if (static_cast<int>(pending.size()) > lag) {
                race::PlayerInput input = pending.front();
                pending.pop_front();
                if (++driverTicks % 97 < 6) input.throttle = 0;
                race.control(input);
                given = input;
            }
        }
        racingTick = false;
        race.tick();
        if (racingTick) {
            run.bodies.push_back(bodyOf(race.player().body()));
            run.wallStarts.push_back(std::any_of(race.events().begin(), race.events().end(),
                                                 [](const race::RaceEvent& e) { return e.type == race::RaceEventType::CrashWithWall; }));
        }
        finished = finished || race.playerFinished();
        if (finished) --rollOn;
    }
    return run;
}

double gap(const race::SearchedBody& a, const race::SearchedBody& b) {
    return std::max({std::fabs(a.x - b.x), std::fabs(a.y - b.y), std::fabs(a.angle - b.angle), std::fabs(a.vx - b.vx), std::fabs(a.vy - b.vy),
                     std::fabs(a.spin - b.spin)});
}

double nearestGap(const race::SearchedBody& truth, const std::vector<race::SearchedBody>& bodies) {
    double nearest = std::numeric_limits<double>::infinity();
    for (const race::SearchedBody& b : bodies) nearest = std::min(nearest, gap(truth, b));
    return nearest;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || std::string(argv[1]) == "--help") {
        std::printf("usage: wall_truth TRACK CLASS LAG [--all]\n");
        return argc < 4 && !(argc > 1 && std::string(argv[1]) == "--help") ? 1 : 0;
    }
    const int track = std::atoi(argv[1]);
    const auto carClass = static_cast<race::CarClass>(std::atoi(argv[2]));
    const int lag = std::atoi(argv[3]);
    const bool all = argc > 4 && std::string(argv[4]) == "--all";
    const race::DrivenCar car{carClass, 12, 10, 10};
    const TrueRun run = record(track, carClass, lag);
    std::printf("%zu racing ticks, %ld wall starts\n", run.bodies.size(), std::count(run.wallStarts.begin(), run.wallStarts.end(), true));

    const std::vector<race::SearchedBody> replayed = race::replayInputs(track, 1, car, run.inputs);
    int drifts = 0;
    for (std::size_t t = 0; t < replayed.size() && drifts < 5; ++t) {
        const double g = gap(run.bodies[t], replayed[t]);
        if (g == 0) continue;
        std::printf("restore drifts on tick %zu by %.3g (wall start there: %d)\n", t + 1, g, static_cast<int>(run.wallStarts[t]));
        ++drifts;
    }
    if (drifts == 0) std::printf("restore exact on all %zu ticks\n", replayed.size());

    const std::vector<race::PathPoint> path = race::rebuildPath(run.recording, race::TrackWorld::onlineSpot(track, 1));
    int shown = 0;
    bool inBeam = true;
    const race::DrivenPath driven =
        race::driveAlong(run.recording, track, 1, car, std::numeric_limits<std::uint64_t>::max(),
                         [&](std::size_t sample, const std::vector<race::SearchedBody>& reached, const std::vector<race::SearchedBody>& kept) {
                             const race::SearchedBody& truth = run.bodies[static_cast<std::size_t>(path[sample].tick) - 1];
                             const double inKept = nearestGap(truth, kept);
                             const bool nowIn = inKept == 0;
                             if (nowIn != inBeam && (all || shown < 12)) {
                                 std::printf("sample %zu (tick %d): truth %s the beam; nearest reached %.3g, kept %.3g (%zu reached, %zu kept)\n",
                                             sample, path[sample].tick, nowIn ? "back in" : "leaves", nearestGap(truth, reached), inKept,
                                             reached.size(), kept.size());
                                 ++shown;
                             }
                             inBeam = nowIn;
                         });
    std::printf("%s, %llu states\n", driven.drivable ? "driven" : driven.reason.c_str(), static_cast<unsigned long long>(driven.statesStepped));
}
