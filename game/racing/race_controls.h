#pragma once
#include <memory>
#include <set>
#include <string>

#include "engine/display.h"
#include "engine/runtime.h"
#include "race/sim/race.h"

namespace race {

// The player's controls: the touch controls of the chosen layout, and on the desktop the
// arrows or WASD (space brakes) and a gamepad (stick or d-pad steers, right trigger or A
// accelerates, left trigger or X brakes). All of them work through the race's own handlers.
class RaceControls {
public:
    RaceControls(engine::Group& parent, engine::Runtime& rt, engine::Owner owner, Race& race, int butConfig);

    // Pausing switches the controls off; switching them back on starts from nothing held.
    void setEnabled(bool enabled);
    void pollGamepad();  // once a frame

private:
    void addTouchArea(engine::Group& parent, float x, float y, float w, float h, float alpha, const std::string& picture,
                      std::function<void(bool pressed)> handler);
    bool onKey(const engine::KeyEvent& event);
    void steer(int direction);  // -1 left, 0 none, +1 right
    void pedal(int direction);  // 1 accelerate, -1 brake, 0 off

    engine::Runtime& rt_;
    Race& race_;
    bool throttleHeld_;  // layout 1: letting go of the brake accelerates again
    bool enabled_ = true;
    std::set<std::string> keysHeld_;
    int padSteer_ = 0, padPedal_ = 0;
};

}  // namespace race
