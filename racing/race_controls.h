#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/display.h"
#include "engine/runtime.h"
#include "game/control_bindings.h"
#include "racing/held_controls.h"
#include "race/race.h"

namespace racing {

// The player's controls: the touch controls of the chosen layout, and on the desktop the keys and
// gamepad buttons the player has bound. Touches keep the touch rule: the latest start or end on
// either control of a pair decides. Keys and buttons are held: steer and throttle follow what is
// held (see HeldControls), steering through the race's held-key steering (see KeySteering), and
// once accelerate or brake has been used the throttle follows them whatever the layout (nothing
// held: throttle 0); steering never takes the throttle away.
class RaceControls {
public:
    RaceControls(engine::Group& parent, engine::Runtime& rt, engine::Owner owner, race::Race& race, int butConfig,
                 const game::ControlBindings& bindings, std::function<void()> pauseKey);

    // Pausing lets go of every control in the race (steer 0, throttle as with nothing held) while
    // still following what is pressed and released (the keys still reach the pause panel);
    // resuming gives the race what is held then.
    void pause();
    void resume();
    // The window lost the focus: the keyboard's keys can no longer be known to be held.
    void focusLost();
    // Steering is ignored before the start: a key or button held across it steers from then on, a
    // touch from before it does not.
    void raceStarted();
    // The race is over for the player (or the scene is leaving): nothing acts any more.
    void stop();

private:
    void addTouchArea(engine::Group& parent, float x, float y, float w, float h, float alpha, const std::string& picture,
                      game::Control control);
    void touched(int touchId, game::Control control, bool down);
    bool onKey(const engine::KeyEvent& event);
    bool holds(const engine::KeyEvent& event);  // follows a driving control's key; false for others
    void applyHeld();
    void setSteer(int direction);    // by the touch rule: -1 left, 0 none, +1 right
    void setThrottle(int direction); // 1 accelerate, -1 brake, 0 off
    int throttleWithNothingHeld() const;

    race::Race& race_;
    const game::ControlBindings& bindings_;
    std::function<void()> pauseKey_;
    bool acceleratesByItself_;  // layout 1, until an accelerate or brake key or button is used
    bool live_ = true;          // not paused
    bool stopped_ = false;
    HeldControls held_;
};

}  // namespace racing
