#pragma once
// Real online runs for the recording check's tests and benchmark: the race simulation drives an
// online race, its recorder writes the samples the game would write, and the run is published
// as the game publishes it.

#include <charconv>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "race/sim/autopilot.h"
#include "race/sim/race.h"
#include "race/sim/recording.h"
#include "race/sim/recording_check.h"

namespace race {

struct RecordedRun {
    Recording recording;
    PublishedRun published;
    int wallContacts = 0;
    bool finished = false;
};

// Drives the player's car of an online race between its ticks (steering, throttle); none: the
// autopilot drives.
using Driver = std::function<void(Race&)>;

inline RecordedRun recordRun(int track, CarClass carClass, int spot, Driver driver = nullptr, int carId = 12) {
    constexpr int kRollOnTicks = 90;    // the race loop runs on after the finish
    constexpr int kTickLimit = 30 * 400;
    RaceSetup setup;
    setup.track = track;
    setup.classCode = std::string(classData(carClass).code);
    setup.carId = carId;
    setup.engineUpgrade = carId == 12 ? 10 : 0;
    setup.tyreUpgrade = carId == 12 ? 10 : 0;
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
        for (const RaceEvent& e : race.events()) run.wallContacts += e.type == RaceEventType::CrashWithWall ? 1 : 0;
        if (race.playerFinished() && !run.finished) {
            run.finished = true;
            const std::string shown = race.raceClock().text();
            std::from_chars(shown.data(), shown.data() + shown.size(), run.published.raceTime);
        }
        if (run.finished) --rollOn;
    }
    run.published.track = track;
    run.published.startSide = spot == 1 ? 2 : 1;
    run.published.carClass = static_cast<int>(carClass);
    return run;
}

// A player who reacts late: the autopilot's choices reach the controls `lagTicks` later, so the
// car runs wide out of the turns and into the walls, and the throttle is let go now and then.
inline Driver lateReactingPlayer(int track, int lagTicks) {
    struct State {
        Autopilot pilot;
        std::deque<AutopilotInput> pending;
        int steer = 0, throttle = 0, ticks = 0;
    };
    auto state = std::make_shared<State>(State{Autopilot(track), {}, 0, 0, 0});
    return [state, lagTicks](Race& race) {
        State& s = *state;
        s.pending.push_back(s.pilot.decide(race.player()));
        if (static_cast<int>(s.pending.size()) <= lagTicks) return;
        AutopilotInput input = s.pending.front();
        s.pending.pop_front();
        if (++s.ticks % 97 < 6) input.throttle = 0;
        if (input.steer != s.steer) {
            if (s.steer > 0) race.steerRightEnd();
            if (s.steer < 0) race.steerLeftEnd();
            if (input.steer > 0) race.steerRightStart();
            if (input.steer < 0) race.steerLeftStart();
            s.steer = input.steer;
        }
        if (input.throttle != s.throttle) {
            if (input.throttle == 1) race.accelerateStart();
            else if (input.throttle == -1) race.brakeStart();
            else race.accelerateEnd();
            s.throttle = input.throttle;
        }
    };
}

}  // namespace race
