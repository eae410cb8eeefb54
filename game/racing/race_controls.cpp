/*
 * Turns touches, key presses and gamepad readings into start and end calls on the race. Keys and
 * touches act when their event arrives; the gamepad is compared with its last reading, so that
 * only a change reaches the race. Keys and gamepad go through steer and pedal, touch areas call
 * the race directly, and all three stay silent while enabled_ is false. The callbacks hold this,
 * so the object must outlive them.
 */
#include "game/racing/race_controls.h"

#include <cmath>

namespace race {

namespace {

constexpr float kStickDeadZone = 0.35f;
constexpr float kTriggerPressed = 0.3f;

}  // namespace

RaceControls::RaceControls(engine::Group& parent, engine::Runtime& rt, engine::Owner owner, Race& race, int butConfig)
    : rt_(rt), race_(race), throttleHeld_(butConfig == 1) {
    auto steerLeft = [this](bool down) { down ? race_.steerLeftStart() : race_.steerLeftEnd(); };
    auto steerRight = [this](bool down) { down ? race_.steerRightStart() : race_.steerRightEnd(); };
    auto accelerate = [this](bool down) { down ? race_.accelerateStart() : race_.accelerateEnd(); };
    auto brake = [this](bool down) { down ? race_.brakeStart() : race_.brakeEnd(); };
    if (butConfig == 1) {
        // Two nearly transparent halves of the screen, their top 10 points below the top bar.
        addTouchArea(parent, 240 - 200, 50 + 200, 400, 400, 0.01f, "", steerLeft);
        addTouchArea(parent, 240 + 200, 50 + 200, 400, 400, 0.01f, "", steerRight);
    } else {
        // Layout 2 swaps the sides: steering sits at 310 and 400 instead of 80 and 170, with the
        // pedals on the left.
        bool layout2 = butConfig == 2;
        addTouchArea(parent, layout2 ? 310 : 80, 260, 80, 150, 0.6f, "images/butturnl.png", steerLeft);
        addTouchArea(parent, layout2 ? 400 : 170, 260, 80, 150, 0.6f, "images/butturnr.png", steerRight);
        addTouchArea(parent, layout2 ? 170 : 400, 260, 80, 150, 0.6f, "images/butgo.png", accelerate);
        addTouchArea(parent, layout2 ? 80 : 310, 260, 80, 150, 0.6f, "images/butbrake.png", brake);
    }
    rt.onKey([this](const engine::KeyEvent& e) { return onKey(e); }, owner);
}

void RaceControls::addTouchArea(engine::Group& parent, float x, float y, float w, float h, float alpha,
                                const std::string& picture, std::function<void(bool)> handler) {
    std::shared_ptr<engine::DisplayObject> area;
    if (picture.empty()) area = parent.make<engine::Rect>(w, h, engine::Color{1, 1, 1, 1});
    else area = parent.make<engine::Image>(picture, w, h);
    area->x = x;
    area->y = y;
    area->alpha = alpha;
    area->onTouch = [this, handler](const engine::TouchEvent& e) {
        if (!enabled_) return false;
        // A cancelled touch counts as a release; otherwise the control would stay pressed.
        if (e.phase == engine::TouchPhase::Began) handler(true);
        else if (e.phase == engine::TouchPhase::Ended || e.phase == engine::TouchPhase::Cancelled) handler(false);
        return true;
    };
}

// A stick still held over when the controls come back differs from the zeroed padSteer_, so the
// next poll reports it as new.
void RaceControls::setEnabled(bool enabled) {
    enabled_ = enabled;
    keysHeld_.clear();
    padSteer_ = padPedal_ = 0;
}

// Zero does not say which direction to end, so the player's car is asked: a negative steer() ends
// left, a positive one right.
void RaceControls::steer(int direction) {
    if (direction < 0) race_.steerLeftStart();
    else if (direction > 0) race_.steerRightStart();
    else if (race_.player().steer() < 0) race_.steerLeftEnd();
    else if (race_.player().steer() > 0) race_.steerRightEnd();
}

void RaceControls::pedal(int direction) {
    if (direction > 0) race_.accelerateStart();
    else if (direction < 0) race_.brakeStart();
    else if (throttleHeld_) race_.accelerateStart();
    else race_.accelerateEnd();
}

bool RaceControls::onKey(const engine::KeyEvent& e) {
    // pollGamepad reads the pad itself, so a pad press arriving as a key would count twice.
    if (!enabled_ || e.fromGamepad) return false;
    const std::string& k = e.name;
    int steerKey = (k == "left" || k == "a") ? -1 : (k == "right" || k == "d") ? 1 : 0;
    int pedalKey = (k == "up" || k == "w") ? 1 : (k == "down" || k == "s" || k == "space") ? -1 : 0;
    if (steerKey == 0 && pedalKey == 0) return false;
    bool wasHeld = keysHeld_.count(k) > 0;
    if (e.down == wasHeld) return true;  // a key repeat, or a release we never saw pressed
    if (e.down) keysHeld_.insert(k);
    else keysHeld_.erase(k);
    if (steerKey != 0) steer(e.down ? steerKey : 0);
    else pedal(e.down ? pedalKey : 0);
    return true;
}

void RaceControls::pollGamepad() {
    engine::GamepadState pad = rt_.gamepad();
    if (!enabled_ || !pad.connected) return;
    // Left wins over right, and accelerating over braking. A stickX of -0.5 gives -1, and -0.2
    // gives 0.
    int wantSteer = (pad.stickX < -kStickDeadZone || pad.dpadLeft) ? -1 : (pad.stickX > kStickDeadZone || pad.dpadRight) ? 1 : 0;
    int wantPedal = (pad.rightTrigger > kTriggerPressed || pad.buttonA) ? 1 : (pad.leftTrigger > kTriggerPressed || pad.buttonX) ? -1 : 0;
    // Acting on changes alone keeps an idle pad from cancelling what a key or a touch has started.
    if (wantSteer != padSteer_) steer(padSteer_ = wantSteer);
    if (wantPedal != padPedal_) pedal(padPedal_ = wantPedal);
}

}  // namespace race
