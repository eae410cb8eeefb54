#pragma once
#include <memory>

#include "engine/display.h"
#include "race/race.h"

namespace racing {

// The player's speed at the bottom centre of the screen, between the control buttons, where the
// rest of the heads-up display leaves room. Speeds are shown at the scale of the cars' pictures
// (a late model, 42 points long, is a car of about five metres), in km/h.
class SpeedReadout {
public:
    SpeedReadout(engine::Group& parent, const race::Race& race);
    void update(const race::Race& race);
    const engine::Text& text() const { return *text_; }

    // Points a second of the race world as km/h on the read-out.
    static int kmh(double pointsPerSecond);

private:
    std::shared_ptr<engine::Text> text_;
};

}  // namespace racing
