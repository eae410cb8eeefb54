#pragma once
#include <memory>

#include "engine/display.h"
#include "ghost/live_gap.h"

namespace ghost {

// The live gap on the race's screen, below the top bar: green when the player is ahead of the
// recorded car, red when behind. It shows the last reading until the next line, and "Final"
// before the gap at the finish. Hidden until the first reading and while the race is paused.
class GapReadout {
public:
    explicit GapReadout(engine::Group& parent);

    void show(const GapReading& reading);
    void setPaused(bool paused);
    const engine::Text& text() const { return *text_; }

private:
    std::shared_ptr<engine::Group> group_;
    std::shared_ptr<engine::Rect> card_;
    std::shared_ptr<engine::Text> text_;
    bool shown_ = false;
};

}  // namespace ghost
