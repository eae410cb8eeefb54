#pragma once
#include <cstdint>

namespace engine {

constexpr int kTicksPerSecond = 30;

// The game's virtual clock: it advances exactly one tick per frame, so timers, tweens and the race
// behave identically in a window (paced to real time) and headless (as fast as the CPU allows).
class Clock {
public:
    int64_t tick() const { return tick_; }
    double ms() const { return static_cast<double>(tick_) * 1000.0 / kTicksPerSecond; }
    void advance() { ++tick_; }

private:
    int64_t tick_ = 0;
};

}  // namespace engine
