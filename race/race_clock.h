#pragma once
// A race clock: it counts ticks and, as the game shows time, a running total of hundredths
// that rises by 3.3 a tick and starts again at every whole second.

#include <string>

namespace race {

class RaceClock {
public:
    void advance();
    void reset() { *this = RaceClock{}; }

    int ticks() const { return ticks_; }
    int seconds() const { return seconds_; }
    int frames() const { return frames_; }
    int shownHundredths() const;
    // Seconds plus the shown hundredths: 12 seconds and 10 ticks is 12.33.
    // The number the clock shows, as the nearest double to its text (12.33, not 12.329999...).
    double value() const { return (seconds_ * 100 + shownHundredths()) / 100.0; }
    // As shown: "12.33" (the scene adds " s").
    std::string text() const;

    // The value a clock shows after this many ticks from zero.
    static double valueAfter(int ticks);

private:
    int ticks_ = 0;
    int frames_ = 0;
    double hundredths_ = 0;
    int seconds_ = 0;
};

}  // namespace race
