#pragma once
#include <functional>

namespace engine {

// Decides when pictures are drawn between the ticks of the 30-tick clock. Ticks keep their own
// steady schedule; between two ticks as many pictures are drawn as the display shows, each with
// the blend (0..1) of the way from the state before the last tick to the state after it, so that
// moving things can be placed in between. Time comes from outside (seconds), so a test can drive
// the pacer on a virtual clock exactly as a window drives it on the real one.
class FramePacer {
public:
    struct TimeSource {
        std::function<double()> now;           // seconds, never decreasing
        std::function<void(double)> sleepFor;  // seconds
    };

    FramePacer(double ticksPerSecond, double picturesPerSecond, TimeSource time);

    // A tick has run: the next one falls due one tick period after this one was due. After a
    // stall of more than a quarter of a second the schedule starts afresh instead of racing.
    void tickDone();
    // Whether the next tick is due (no picture fits before it any more).
    bool tickDue() const;
    // Where a picture drawn now stands between the last two ticks.
    float blend() const;
    // A picture has been shown. Waits for the display's next picture time unless the display's
    // own wait (vsync) already took that time, or the next tick comes first.
    void pictureShown(bool displayWaited);
    // For a display that calls for pictures rather than waits for them: whether a picture is due
    // now, and that one was drawn (never waiting).
    bool pictureDue() const;
    void pictureDrawn();

    double picturesPerSecond() const { return 1.0 / picturePeriod_; }

private:
    void advancePicture(double now);

    double tickPeriod_, picturePeriod_;
    TimeSource time_;
    double lastTickDue_ = 0, nextTickDue_ = 0;
    double nextPicture_ = 0;
    bool started_ = false;
};

}  // namespace engine
