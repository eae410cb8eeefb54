/*
 * Runs a whole race one tick at a time: it sets up the cars, steps them and the physics world, and
 * turns the contacts that result into starts, crashes, laps, places and finishes. Cars are
 * numbered 0 for the player and from 1 for the computer cars, so car n is computers_[n - 1].
 * Contacts reach dispatch(), which passes line crossings to crossLine(); that counts laps and
 * leads on to rank() and finish(). Results gather in the finishing order and in the event list,
 * which the player's car also writes to.
 */
#include "race/race.h"

#include <algorithm>
#include <utility>

namespace race {

namespace {

// An unknown class code falls back to the late model.
CarClass classOf(const RaceSetup& setup) { return classFromCode(setup.classCode).value_or(CarClass::LateModel); }

RaceEvent carEvent(RaceEventType type, int car) { return makeEvent(type, car); }

}  // namespace

Race::Race(const RaceSetup& setup) : setup_(setup), random_(setup.seed) {
    // The world comes first because the cars create their bodies in it.
    world_ = std::make_unique<TrackWorld>(setup.track);
    if (!isValidCarId(setup_.carId)) setup_.carId = 1;
    const CarClass carClass = classOf(setup_);

    PlayerCarSetup car;
    car.carClass = carClass;
    car.carId = setup_.carId;
    car.engineUpgrade = setup_.engineUpgrade;
    car.tyreUpgrade = setup_.tyreUpgrade;
    car.throttleHeld = setup_.throttleHeld || setup_.autopilot;
    if (setup_.online) {
        addOnlineCars(car, *setup_.online);
    } else {
        addField(car, carClass);
    }
    // One list of crossing times for each car, the player's at index 0, so it is sized after the
    // cars are added.
    lineTicks_.resize(computers_.size() + 1);
    if (setup_.autopilot) autopilot_ = std::make_unique<Autopilot>(world_->track());
}

void Race::addField(PlayerCarSetup car, CarClass carClass) {
    // The field is drawn before the upgrades, from the same seeded generator. Adding or reordering
    // draws changes what a given seed produces.
    const Field field = chooseField(setup_, random_);
    playerSlot_ = field.playerSlot;
    car.slot = TrackWorld::gridSlot(world_->track(), playerSlot_);
    car.pathId = TrackWorld::slotLine(playerSlot_);
    player_ = std::make_unique<PlayerCar>(*world_, car, events_);
    player_->lap.myPosition = playerSlot_;

    for (std::size_t i = 0; i < field.computers.size(); ++i) {
        const FieldEntry& entry = field.computers[i];
        ComputerCarSetup op;
        op.carClass = carClass;
        // IDs start at 1 to agree with the car numbers used by lapOf() and finish().
        op.myID = static_cast<int>(i) + 1;
        op.carId = entry.carId;
        op.raceNumber = entry.raceNumber;
        op.slot = entry.slot;
        op.engineUpgrade = random_.random(0, 1) * 10;
        op.tyreUpgrade = random_.random(0, 1) * 10;
        op.difficulty = setup_.difficulty;
        computers_.push_back(std::make_unique<ComputerCar>(*world_, op));
        computers_.back()->lap.myPosition = entry.slot;
    }
}

// Both cars face the start/finish line from the top straight; the player's car turns slowly
// out of a spin (angular damping 30), and the recorded car is the one computer car.
void Race::addOnlineCars(PlayerCarSetup car, const OnlineSetup& online) {
    constexpr double kFacingTheLine = -90;
    // A spot other than 2 counts as 1, and the recorded car gets the remaining one.
    playerSlot_ = online.playerSpot == 2 ? 2 : 1;
    const int recordedSpot = otherGridSpot(playerSlot_);
    car.slot = TrackWorld::onlineSpot(world_->track(), playerSlot_);
    car.rotation = kFacingTheLine;
    car.angularDamping = 30;
    player_ = std::make_unique<PlayerCar>(*world_, car, events_);
    player_->lap.myPosition = playerSlot_;

    ComputerCarSetup recorded;
    recorded.carClass = classFromIndex(online.recordedClass).value_or(CarClass::Sprint);
    recorded.carId = online.recordedCarId;
    recorded.raceNumber = online.recordedNumber;
    recorded.slot = recordedSpot;
    recorded.replayed = true;
    recorded.at = TrackWorld::onlineSpot(world_->track(), recordedSpot);
    recorded.rotation = kFacingTheLine;
    computers_.push_back(std::make_unique<ComputerCar>(*world_, recorded));
    computers_.back()->lap.myPosition = recordedSpot;
}

LapState& Race::lapOf(int car) { return car == 0 ? player_->lap : computers_[car - 1]->lap; }

void Race::tick() {
    // The last tick's events go; what the controls reported since then belongs to this tick.
    events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(lastTickEvents_));
    tickBody();
    lastTickEvents_ = events_.size();
}

void Race::tickBody() {
    // While paused the world still steps and contacts are still handled, but clocks, the tick
    // count and the driving of cars stand still.
    if (paused_) {
        world_->step();
        for (const ContactStart& contact : world_->takeContactStarts()) dispatch(contact);
        return;
    }
    ++ticks_;
    if (startAsked_) {
        startAsked_ = false;
        startRace();
    }
    // Clocks advance before this tick's contacts are handled, so a clock started by a crossing
    // first counts on the next tick.
    if (clockRunning_) {
        raceClock_.advance();
        lapClock_.advance();
    }
    for (auto& op : computers_) {
        // A replayed car is not driven here.
        if (!op->replayed()) op->step(*world_, started_);
    }
    // The keys come after the autopilot, so key steering has the last word in a tick.
    if (autopilot_ && started_) steerByAutopilot();
    if (started_) steerByKeys();
    // The last value holds an online car still until the start is given, with neither push nor
    // turn.
    player_->step({started_, world_->startMarker(player_->PathID, player_->GoToPoint), online() && !started_});
    if (started_ && playerDriven_) playerDriven_();
    world_->step();
    for (const ContactStart& contact : world_->takeContactStarts()) dispatch(contact);
    // Outside online races this starts the race at the time limit even if no car has reached a
    // start sensor that would do it.
    if (!started_ && !online() && ticks_ >= kFormationLimitTicks) startRace();
}

void Race::steerByAutopilot() { control(autopilot_->decide(*player_)); }

void Race::holdSteerKeys(int direction) {
    keysHeld_ = direction;
    // Before the start the direction is only remembered; steerByKeys() takes it up once the race
    // is on.
    if (started_) give(keySteering_.hold(keysHeld_, player_->turnRunsOn(keySteering_.direction()), player_->input()));
}

void Race::steerByKeys() {
    give(keySteering_.hold(keysHeld_, player_->turnRunsOn(keySteering_.direction()), player_->input()));
    // The input is read afresh here, after the first call may have changed it.
    give(keySteering_.beforeTick(player_->input()));
}

void Race::give(const std::optional<PlayerInput>& input) {
    if (input) control(*input);
}

bool Race::togglePause() {
    // Pausing needs a running clock and a player who has not finished; otherwise the state is
    // returned unchanged.
    if (!clockRunning_ || playerFinished()) return paused_;
    // The order of this list, player first, ties each saved velocity to its body, so it must be
    // the same when pausing and resuming.
    std::vector<b2Body*> bodies{&player_->body()};
    for (auto& op : computers_) bodies.push_back(&op->body());
    if (!paused_) {
        savedVelocities_.clear();
        for (b2Body* body : bodies) {
            savedVelocities_.push_back(body->GetLinearVelocity());
            body->SetLinearVelocity(b2Vec2(0, 0));
        }
    } else {
        for (std::size_t i = 0; i < bodies.size(); ++i) bodies[i]->SetLinearVelocity(savedVelocities_[i]);
    }
    paused_ = !paused_;
    return paused_;
}

void Race::startRace() {
    // Several triggers can ask for the start; the first one counts and the event is added once.
    if (started_) return;
    started_ = true;
    events_.push_back(makeEvent(RaceEventType::RaceStarted));
}

void Race::dispatch(const ContactStart& contact) {
    BodyTag a = contact.a;
    BodyTag b = contact.b;
    // Put the car first, and the player's car before a computer car.
    auto isCar = [](const BodyTag& t) { return t.kind == BodyKind::MyCar || t.kind == BodyKind::OpCar; };
    // A contact can name its bodies in either order. Wall and player become player and wall, and
    // computer car and player become player and computer car; two computer cars stay as they are
    // and cause no event.
    if ((!isCar(a) && isCar(b)) || (b.kind == BodyKind::MyCar && a.kind == BodyKind::OpCar)) std::swap(a, b);
    if (!isCar(a)) return;
    const int car = a.kind == BodyKind::MyCar ? 0 : a.index;
    switch (b.kind) {
        case BodyKind::Point: {
            const PointSensor& sensor = world_->pointSensors()[b.index];
            if (car == 0) {
                // A computer car's crossing can also start the race. Replayed cars skip the point
                // sensors, but their checkpoint crossings below still count towards laps.
                playerCrossesPoint(sensor);
            } else if (!computers_[car - 1]->replayed() && computers_[car - 1]->crossPoint(sensor, started_, random_)) {
                startRace();
            }
            break;
        }
        case BodyKind::CheckPoint: crossLine(car, world_->checkLines()[b.index].id); break;
        case BodyKind::OpCar:
            // The player's car drives through a replayed car without any contact reaction.
            if (car == 0 && !computers_[b.index - 1]->replayed()) {
                RaceEvent crash = carEvent(RaceEventType::CrashWithCar, b.index);
                crash.playerFinished = playerFinished();
                crash.otherFinished = computers_[b.index - 1]->lap.RaceOver;
                events_.push_back(crash);
            }
            break;
        case BodyKind::Track:
            if (car == 0) {
                RaceEvent crash = makeEvent(RaceEventType::CrashWithWall);
                crash.playerFinished = playerFinished();
                events_.push_back(crash);
            }
            break;
        case BodyKind::MyCar: break;
    }
}

void Race::playerCrossesPoint(const PointSensor& sensor) {
    player_->onStraight = sensor.onStraight;
    // From slot 1 outside online races, the player's second start sensor begins the race; the
    // first only moves the formation target on to marker 2.
    if (sensor.IsStart && sensor.id == 2 && playerSlot_ == 1 && !online()) startRace();
    if (sensor.IsStart && sensor.id == 1) player_->GoToPoint = 2;
    if (sensor.onStraight) events_.push_back(makeEvent(RaceEventType::SkidStop));
}

void Race::crossLine(int car, int lineId) {
    if (lineId == 0 && !clockRunning_) {
        clockRunning_ = true;
        events_.push_back(makeEvent(RaceEventType::ClockStarted));
    }
    LapState& lap = lapOf(car);
    // A car that has finished is out of the race: its lines count no more.
    if (lap.RaceOver) return;
    if (countLap(lap, lineId)) {
        lineTicks_[car].push_back(raceClock_.ticks());
        // In a race of 3 laps a car finishes when its lap number reaches 4.
        if (lap.Lap > setup_.laps) finish(car);
        if (car == 0) {
            // A crossing that brings the number to 1 only opens the first lap, so there is no time
            // to record. The final lap is still timed, after finish() has run, so its event
            // follows the finish events.
            if (lap.Lap > 1) {
                double time = lapClock_.value();
                lastLap_ = time;
                playerLapTimes_.push_back(time);
                if (time < bestLap_) bestLap_ = time;
                RaceEvent completed = makeEvent(RaceEventType::LapCompleted);
                completed.lapTime = time;
                events_.push_back(completed);
            }
            lapClock_.reset();
            if (bestLap_ < setup_.storedBestLap) newBestLap_ = true;
        }
    }
    advanceCheckPoint(lap, lineId);
    // A finishing car was already ranked inside finish(), and its place is left as settled there.
    if (!lap.RaceOver) rank(car);
}

// A car moves up only past cars that have crossed fewer lines in sequence than it has.
void Race::rank(int car) {
    if (!clockRunning_) return;
    LapState& p = player_->lap;
    auto passes = [](LapState& x, LapState& o) {
        // Swapping keeps the places distinct. A car in place 3 with 12 lines passes one in place 2
        // with 11, while equal counts change nothing.
        if (x.CheckCounter > o.CheckCounter && x.myPosition > o.myPosition) std::swap(x.myPosition, o.myPosition);
    };
    if (car == 0) {
        for (auto& op : computers_) passes(p, op->lap);
        return;
    }
    LapState& x = lapOf(car);
    for (auto& op : computers_) {
        // The loop also meets the car itself, which has no effect because its count does not
        // exceed its own.
        passes(x, op->lap);
        passes(x, p);
    }
}

void Race::finish(int car) {
    rank(car);
    if (car == 0) {
        // Must come before the loop below marks the remaining cars as over, since it needs to know
        // whether the recorded car had really finished.
        if (online()) settleOnlineResult();
        finishingOrder_.push_back(player_->myColor());
        // Taken before the stopped cars are appended: with two computer cars already home, the
        // player is third.
        playerPlace_ = static_cast<int>(finishingOrder_.size());
        player_->finish();
        playerFinishedAt_ = ticks_;
        events_.push_back(carEvent(RaceEventType::CarFinished, 0));
        std::vector<ComputerCar*> stopped;
        for (auto& op : computers_) {
            if (op->lap.RaceOver) continue;
            op->lap.RaceOver = true;
            stopped.push_back(op.get());
            events_.push_back(carEvent(RaceEventType::CarFinished, op->myID()));
        }
        // The player's finish ends the race for the rest, who follow in the order of their current
        // places.
        std::stable_sort(stopped.begin(), stopped.end(),
                         [](const ComputerCar* l, const ComputerCar* r) { return l->lap.myPosition < r->lap.myPosition; });
        for (const ComputerCar* op : stopped) finishingOrder_.push_back(op->myColor());
        return;
    }
    ComputerCar& op = *computers_[car - 1];
    if (op.lap.RaceOver) return;
    finishingOrder_.push_back(op.myColor());
    op.lap.RaceOver = true;
    // Only a computer car that crosses the line itself becomes a ghost here; those stopped by the
    // player's finish do not.
    op.becomeGhost();
    events_.push_back(carEvent(RaceEventType::CarFinished, car));
}

// The player has just crossed the line for the last time. A recorded car that has not finished
// yet is behind, even when it had crossed as many lines (it then still held the place it took
// first): the player takes first place, and the recorded car the entry "op" behind.
void Race::settleOnlineResult() {
    // An online race has exactly one computer car, so the front one is the recorded car.
    ComputerCar& recorded = *computers_.front();
    if (recorded.lap.RaceOver) {
        multiresult_ = std::to_string(recorded.myColor()) + ",me";
        return;
    }
    multiresult_ = "me,op";
    // Overrides the places that rank() gave just before, so that they agree with the result text.
    player_->lap.myPosition = 1;
    recorded.lap.myPosition = 2;
}

// Lists the colours in finishing order, such as "3,7,1"; the text is empty until a car has
// finished.
std::string Race::singleresult() const {
    std::string record;
    for (std::size_t i = 0; i < finishingOrder_.size(); ++i) {
        if (i > 0) record += ',';
        record += std::to_string(finishingOrder_[i]);
    }
    return record;
}

}  // namespace race
