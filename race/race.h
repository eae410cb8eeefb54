#pragma once
// One race, display-free: the track world, the cars, the rolling start, the clocks, laps and
// places, the finish and the result record. The scene calls tick() once per frame, forwards
// what the player's controls hold between ticks, and reads the state and the
// events of the last tick to draw and play.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "race/autopilot.h"
#include "race/computer_car.h"
#include "race/field_choice.h"
#include "race/key_steering.h"
#include "race/player_car.h"
#include "race/race_clock.h"
#include "race/race_events.h"
#include "race/race_random.h"
#include "race/race_setup.h"
#include "race/track_world.h"

namespace race {

// The race starts at the latest this long after the cars leave the grid, should the car whose
// crossing starts it never get there (held up against a wall, say).
constexpr int kFormationLimitTicks = 60 * 30;

class Race {
public:
    explicit Race(const RaceSetup& setup);

    // One frame: clocks, the computer cars' pushes, the player's push, one physics step, then
    // the contacts of that step. While paused only the physics world steps.
    void tick();

    // The online race's standing start: the race starts on the next tick. (An online race does
    // not start by itself; any other race ignores this and starts from its rolling start.)
    void start() { startAsked_ = setup_.online.has_value(); }
    // Called on every racing tick (from the first tick after the start, never while paused) once
    // the player's car has been driven and before the physics step: where the online race
    // records the player's car and replays the recorded car, so that both keep step with the race.
    void onPlayerDriven(std::function<void()> hook) { playerDriven_ = std::move(hook); }

    // What the player's controls hold from now on (see PlayerInput): steering is ignored before
    // the start and after the player's finish, the throttle is taken always.
    void control(const PlayerInput& input) { player_->drive(input, started_); }
    // Keys and gamepad buttons: the steering direction they now hold (+1 right, -1 left, 0
    // neither). Held steering turns the car as touches can (see KeySteering); before the start
    // it waits for the start.
    void holdSteerKeys(int direction);

    // Pause toggle (pause icon, continue button, back key): acts only while the clock runs and
    // the player has not finished. Pausing keeps every car's velocity and stops it; resuming
    // gives the velocities back. Returns whether the race is now paused.
    bool togglePause();
    bool paused() const { return paused_; }

    const RaceSetup& setup() const { return setup_; }
    int track() const { return world_->track(); }
    int laps() const { return setup_.laps; }
    int carCount() const { return static_cast<int>(computers_.size()) + 1; }
    bool started() const { return started_; }
    bool clockRunning() const { return clockRunning_; }
    bool playerFinished() const { return player_->lap.RaceOver; }
    std::optional<int> playerFinishedAtTick() const { return playerFinishedAt_; }
    int playerPlace() const { return playerPlace_; }  // 0 until the player has finished
    int ticks() const { return ticks_; }
    const RaceClock& raceClock() const { return raceClock_; }
    const RaceClock& lapClock() const { return lapClock_; }
    double bestLap() const { return bestLap_; }  // kNoLapYet until the player completes a lap
    std::optional<double> lastLap() const { return lastLap_; }
    const std::vector<double>& playerLapTimes() const { return playerLapTimes_; }
    bool newBestLap() const { return newBestLap_; }  // NewBestLap

    const PlayerCar& player() const { return *player_; }
    int playerSlot() const { return playerSlot_; }
    const std::vector<std::unique_ptr<ComputerCar>>& computers() const { return computers_; }
    // Race-clock ticks at which a car (0 the player, i computer car i) crossed the start/finish
    // line in sequence; the differences are its lap times.
    const std::vector<int>& lineTicks(int car) const { return lineTicks_[car]; }

    // Car ids in the order the race classifies them; complete once the player has finished.
    const std::vector<int>& finishingOrder() const { return finishingOrder_; }
    // The result record: the finishing order joined by commas, e.g. "7,2,11,5".
    std::string singleresult() const;
    // The online race's record, set at the player's finish: "me,op" when the player crossed the
    // line first, or the recorded car's id and "me" ("7,me") when that car had finished before.
    const std::string& multiresult() const { return multiresult_; }
    bool online() const { return setup_.online.has_value(); }

    // Of the last tick, with what the controls' handlers reported before it (a skid starts there).
    const RaceEvents& events() const { return events_; }
    const TrackWorld& world() const { return *world_; }
    RaceRandom& random() { return random_; }

private:
    void tickBody();
    LapState& lapOf(int car);
    void dispatch(const ContactStart& contact);
    void playerCrossesPoint(const PointSensor& sensor);
    void crossLine(int car, int lineId);
    void rank(int car);
    void finish(int car);
    void startRace();
    void steerByAutopilot();
    void steerByKeys();
    void give(const std::optional<PlayerInput>& input);
    void addField(PlayerCarSetup car, CarClass carClass);
    void addOnlineCars(PlayerCarSetup car, const OnlineSetup& online);
    void settleOnlineResult();

    RaceSetup setup_;
    RaceRandom random_;
    std::unique_ptr<TrackWorld> world_;
    RaceEvents events_;
    size_t lastTickEvents_ = 0;  // how many of events_ the last tick left for the scene
    std::unique_ptr<PlayerCar> player_;
    std::vector<std::unique_ptr<ComputerCar>> computers_;
    std::unique_ptr<Autopilot> autopilot_;
    KeySteering keySteering_;
    int keysHeld_ = 0;
    int playerSlot_ = 1;
    bool started_ = false;
    bool clockRunning_ = false;
    bool paused_ = false;
    std::vector<b2Vec2> savedVelocities_;
    int ticks_ = 0;
    RaceClock raceClock_;
    RaceClock lapClock_;
    double bestLap_ = kNoLapYet;
    std::optional<double> lastLap_;
    std::vector<double> playerLapTimes_;
    bool newBestLap_ = false;
    std::optional<int> playerFinishedAt_;
    int playerPlace_ = 0;
    std::vector<std::vector<int>> lineTicks_;
    std::vector<int> finishingOrder_;
    bool startAsked_ = false;
    std::function<void()> playerDriven_;
    std::string multiresult_;
};

}  // namespace race
