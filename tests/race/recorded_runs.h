#pragma once
// Real online runs for the recording check's tests and benchmark: the race simulation drives an
// online race, its recorder writes the samples the game would write, and the run is published
// as the game publishes it.

#include <charconv>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "race/autopilot.h"
#include "race/race.h"
#include "race/recording.h"
#include "race/recording_check.h"

namespace race {

struct RecordedRun {
    Recording recording;
    PublishedRun published;
    int wallContacts = 0;
    std::vector<int> wallContactTicks;  // racing ticks (the first after the start is 1)
    bool finished = false;
    // The player's own ten laps in ticks, from its first touch of the start/finish line.
    int ownTicks = 0;
};

// Drives the player's car of an online race between its ticks (steering, throttle); none: the
// autopilot drives.
using Driver = std::function<void(Race&)>;

// `upgrades` (0 or 10, both engine and tyres): by default car 12 has both and every other none.
inline RecordedRun recordRun(int track, CarClass carClass, int spot, Driver driver = nullptr, int carId = 12, int upgrades = -1) {
    constexpr int kRollOnTicks = 90;    // the race loop runs on after the finish
    constexpr int kTickLimit = 30 * 600;
    RaceSetup setup;
    setup.track = track;
    setup.classCode = std::string(classData(carClass).code);
    setup.carId = carId;
    if (upgrades < 0) upgrades = carId == 12 ? 10 : 0;
    setup.engineUpgrade = upgrades;
    setup.tyreUpgrade = upgrades;
    setup.laps = 10;
    setup.autopilot = !driver;
    setup.throttleHeld = !driver;
    setup.online = OnlineSetup{spot, 1, 1, 1};
    Race race(setup);
    RecordedRun run;
    Recorder recorder(race.player().position());
    race.onPlayerDriven([&] {
        if (auto sample = recorder.tick(race.player().position(), race.player().rotation())) run.recording.samples.push_back(*sample);
    });
    race.start();
    int rollOn = kRollOnTicks;
    while (rollOn > 0 && race.ticks() < kTickLimit) {
        if (driver && race.started()) driver(race);
        race.tick();
        for (const RaceEvent& e : race.events()) {
            if (e.type != RaceEventType::CrashWithWall) continue;
            ++run.wallContacts;
            run.wallContactTicks.push_back(recorder.ticks());
        }
        if (race.playerFinished() && !run.finished) {
            run.finished = true;
            run.published.raceTime = race.raceClock().value();
        }
        if (run.finished) --rollOn;
    }
    run.published.track = track;
    run.published.startSide = spot == 1 ? 2 : 1;
    run.published.carClass = static_cast<int>(carClass);
    if (const std::vector<int>& line = race.lineTicks(0); line.size() > 10) run.ownTicks = line[10] - line.front();
    run.published.carId = carId;
    run.published.engineUpgrade = setup.engineUpgrade;
    run.published.tyreUpgrade = setup.tyreUpgrade;
    return run;
}

// A player who reacts late: the autopilot's choices reach the controls `lagTicks` later, so the
// car runs wide out of the turns and into the walls, and the throttle is let go now and then.
inline Driver lateReactingPlayer(int track, int lagTicks) {
    struct State {
        Autopilot pilot;
        std::deque<PlayerInput> pending;
        int ticks = 0;
    };
    auto state = std::make_shared<State>(State{Autopilot(track), {}, 0});
    return [state, lagTicks](Race& race) {
        State& s = *state;
        s.pending.push_back(s.pilot.decide(race.player()));
        if (static_cast<int>(s.pending.size()) <= lagTicks) return;
        PlayerInput input = s.pending.front();
        s.pending.pop_front();
        if (++s.ticks % 97 < 6) input.throttle = 0;
        race.control(input);
    };
}

// A player who stands on the grid for `waitTicks` after the start and then drives as the
// autopilot does: a run much longer than its ten laps.
inline Driver waitingPlayer(int track, int waitTicks) {
    struct State {
        Autopilot pilot;
        int ticks = 0;
    };
    auto state = std::make_shared<State>(State{Autopilot(track), 0});
    return [state, waitTicks](Race& race) {
        State& s = *state;
        const PlayerInput input = s.pilot.decide(race.player());
        if (++s.ticks > waitTicks) race.control(input);
    };
}

// The text of a race time as the game sends it: its shortest decimal form.
inline std::string raceTimeText(double seconds) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, seconds).ptr;
    return std::string(text, end);
}

// A real recording that the service takes as a race of `track`, class index `carType` and start
// side `startSide`, with its race time: the autopilot's run with car 12, made once per test program.
struct PublishableRun {
    std::string recording;
    std::string timer;
};
inline const PublishableRun& publishableRun(int track, int carType, int startSide = 2) {
    static std::map<std::tuple<int, int, int>, PublishableRun> made;
    auto [at, added] = made.try_emplace({track, carType, startSide});
    if (added) {
        const RecordedRun run = recordRun(track, static_cast<CarClass>(carType), startSide == 2 ? 1 : 2);
        at->second = {recordingText(run.recording), raceTimeText(*run.published.raceTime)};
    }
    return at->second;
}

}  // namespace race
