#include "engine/frame_pacer.h"

#include <algorithm>

namespace engine {

namespace {

constexpr double kStall = 0.25;  // seconds behind the schedule after which it starts afresh

}  // namespace

FramePacer::FramePacer(double ticksPerSecond, double picturesPerSecond, TimeSource time)
    : tickPeriod_(1.0 / ticksPerSecond), picturePeriod_(1.0 / std::max(1.0, picturesPerSecond)), time_(std::move(time)) {}

void FramePacer::tickDone() {
    double now = time_.now();
    if (!started_ || now - nextTickDue_ > kStall) {
        started_ = true;
        lastTickDue_ = now;
        nextPicture_ = now;
    } else {
        lastTickDue_ = nextTickDue_;
    }
    nextTickDue_ = lastTickDue_ + tickPeriod_;
}

bool FramePacer::tickDue() const { return time_.now() >= nextTickDue_ - 1e-9; }

float FramePacer::blend() const {
    return static_cast<float>(std::clamp((time_.now() - lastTickDue_) / tickPeriod_, 0.0, 1.0));
}

void FramePacer::pictureShown(bool displayWaited) {
    const double now = time_.now();
    advancePicture(now);
    if (displayWaited) {
        nextPicture_ = std::max(nextPicture_, now);
        return;
    }
    // At the tick rate or below, one picture follows each tick: none falls between two ticks.
    double until = picturePeriod_ >= tickPeriod_ - 1e-9 ? nextTickDue_ : std::min(nextPicture_, nextTickDue_);
    if (until > now) time_.sleepFor(until - now);
}

bool FramePacer::pictureDue() const { return time_.now() >= nextPicture_ - 1e-9; }

void FramePacer::pictureDrawn() { advancePicture(time_.now()); }

void FramePacer::advancePicture(double now) {
    nextPicture_ += picturePeriod_;
    // Fell behind the display (a slow picture): aim at the next picture time from now.
    if (nextPicture_ < now - picturePeriod_) nextPicture_ = now;
}

}  // namespace engine
