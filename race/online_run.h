#pragma once
// What an online race adds to the race loop: the player's run recorded on the schedule of the
// recording file and, in a challenge, the recorded car moved by the replay of its recording. Both
// run in the same tick of the race, after the player's car has been driven, the recording first,
// so they start with the race, stand still while it is paused and stop with it. Plain C++.

#include <functional>
#include <optional>

#include "race/race.h"
#include "race/recording.h"

namespace race {

// The standing start: the online race starts this long after it is built.
constexpr double kStandingStartMs = 5000;
constexpr int kStandingStartTicks = 150;
// After the player's finish the race loop runs on this long before the race ends.
constexpr double kFinishedRollMs = 3000;
constexpr int kFinishedRollTicks = 90;
using race::kOnlineLaps;

class OnlineRun {
public:
    using SampleSink = std::function<void(const Sample&)>;

    // `race` must be an online race that has not ticked yet; `against` is the recording that
    // drives its recorded car (none in create mode, where that car stands hidden on its spot).
    OnlineRun(Race& race, SampleSink sink, std::optional<Recording> against);
    ~OnlineRun();
    OnlineRun(const OnlineRun&) = delete;
    OnlineRun& operator=(const OnlineRun&) = delete;

    const Recorder& recorder() const { return recorder_; }
    const Replay* replay() const { return replay_ ? &*replay_ : nullptr; }

private:
    void tick();

    Race& race_;
    SampleSink sink_;
    Recorder recorder_;
    std::optional<Replay> replay_;
};

}  // namespace race
