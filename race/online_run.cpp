/*
 * Hangs one callback on the race loop to record the player and move the recorded car. The
 * constructor registers it and the destructor clears it, so the race must outlive this object.
 */
#include "race/online_run.h"

namespace race {

namespace {

ComputerCar& recordedCar(Race& race) { return *race.computers().front(); }

}  // namespace

OnlineRun::OnlineRun(Race& race, SampleSink sink, std::optional<Recording> against)
    : race_(race), sink_(std::move(sink)), recorder_(race.player().position()) {
    // The replay starts from where the recorded car stands now.
    if (against && race.online()) {
        const ComputerCar& car = recordedCar(race);
        replay_.emplace(std::move(*against), car.position(), car.rotation());
    }
    race_.onPlayerDriven([this] { tick(); });
}

OnlineRun::~OnlineRun() { race_.onPlayerDriven(nullptr); }

void OnlineRun::tick() {
    if (auto sample = recorder_.tick(race_.player().position(), race_.player().rotation())) {
        if (sink_) sink_(*sample);
    }
    if (!replay_) return;
    replay_->tick();
    recordedCar(race_).placeAt(replay_->position(), replay_->heading());
}

}  // namespace race
