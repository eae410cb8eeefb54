#include "racing/race_controls.h"

namespace racing {

using game::Control;

RaceControls::RaceControls(engine::Group& parent, engine::Runtime& rt, engine::Owner owner, race::Race& race, int butConfig,
                           const game::ControlBindings& bindings, std::function<void()> pauseKey)
    : race_(race), bindings_(bindings), pauseKey_(std::move(pauseKey)), acceleratesByItself_(butConfig == 1) {
    if (butConfig == 1) {
        // Two nearly transparent halves of the screen, their top 10 points below the top bar.
        addTouchArea(parent, 240 - 200, 50 + 200, 400, 400, 0.01f, "", Control::SteerLeft);
        addTouchArea(parent, 240 + 200, 50 + 200, 400, 400, 0.01f, "", Control::SteerRight);
    } else {
        // The buttons keep to the screen's bottom corners.
        const engine::ScreenShape& screen = rt.screen();
        auto atEdge = [&screen](float x) { return x < 240 ? x + screen.left : x + screen.right - engine::kContentWidth; };
        const float y = 260 + screen.bottom - engine::kContentHeight;
        bool layout2 = butConfig == 2;
        addTouchArea(parent, atEdge(layout2 ? 310 : 80), y, 80, 150, 0.6f, "images/butturnl.png", Control::SteerLeft);
        addTouchArea(parent, atEdge(layout2 ? 400 : 170), y, 80, 150, 0.6f, "images/butturnr.png", Control::SteerRight);
        addTouchArea(parent, atEdge(layout2 ? 170 : 400), y, 80, 150, 0.6f, "images/butgo.png", Control::Accelerate);
        addTouchArea(parent, atEdge(layout2 ? 80 : 310), y, 80, 150, 0.6f, "images/butbrake.png", Control::Brake);
    }
    rt.onKey([this](const engine::KeyEvent& e) { return onKey(e); }, owner);
    // Keys and buttons pressed before the race opened (on the loading screen) and still held count.
    bool anyHeld = false;
    for (const engine::KeyEvent& e : rt.keysHeld()) anyHeld = holds(e) || anyHeld;
    if (anyHeld) applyHeld();
}

void RaceControls::addTouchArea(engine::Group& parent, float x, float y, float w, float h, float alpha,
                                const std::string& picture, Control control) {
    std::shared_ptr<engine::DisplayObject> area;
    if (picture.empty()) area = parent.make<engine::Rect>(w, h, engine::Color{1, 1, 1, 1});
    else area = parent.make<engine::Image>(picture, w, h);
    area->x = x;
    area->y = y;
    area->alpha = alpha;
    area->onTouch = [this, control](const engine::TouchEvent& e) {
        if (stopped_) return false;
        if (e.phase == engine::TouchPhase::Began) touched(e.id, control, true);
        else if (e.phase == engine::TouchPhase::Ended || e.phase == engine::TouchPhase::Cancelled) touched(e.id, control, false);
        return true;
    };
}

// A touch acts on its own control at once: its start or end decides.
void RaceControls::touched(int touchId, Control control, bool down) {
    std::string source = "touch " + std::to_string(touchId);
    if (down) held_.press(source, control);
    else held_.release(source);
    if (!live_) return;
    // By the touch rule: a start takes its side even where it is steered already, an end lets go
    // of steering or the throttle whatever the other control of the pair holds.
    race::PlayerInput input = race_.player().input();
    switch (control) {
        case Control::SteerLeft:
        case Control::SteerRight: {
            const int side = control == Control::SteerRight ? 1 : -1;
            input.steer = down ? side : 0;
            input.pressed = down ? side : 0;
            break;
        }
        case Control::Accelerate: input.throttle = down ? 1 : 0; break;
        case Control::Brake: input.throttle = down ? -1 : 0; break;
        default: return;
    }
    race_.control(input);
}

bool RaceControls::onKey(const engine::KeyEvent& e) {
    if (stopped_) return false;
    if (bindings_.binds(Control::Pause, e)) {
        if (e.down && !e.repeat && pauseKey_) pauseKey_();
        return true;
    }
    if (!holds(e)) return false;
    if (!live_) return false;  // paused: the arrows and Space move through the pause panel
    if (!e.repeat) applyHeld();
    return true;
}

bool RaceControls::holds(const engine::KeyEvent& e) {
    for (Control control : {Control::Accelerate, Control::Brake, Control::SteerLeft, Control::SteerRight}) {
        if (!bindings_.binds(control, e)) continue;
        if (e.repeat) return true;
        std::string source = (e.fromGamepad ? "pad " : "key ") + e.key;
        if (e.down) held_.press(source, control);
        else held_.release(source);
        // Layout 1 keeps accelerating by itself until the player takes the throttle in hand.
        if (control == Control::Accelerate || control == Control::Brake) acceleratesByItself_ = false;
        return true;
    }
    return false;
}

int RaceControls::throttleWithNothingHeld() const { return acceleratesByItself_ ? 1 : 0; }

void RaceControls::applyHeld() {
    const int keys = held_.steer(false);
    race_.holdSteerKeys(keys);
    if (keys == 0) setSteer(held_.steer());  // a touch still held steers by its own rule
    int throttle = held_.throttle();
    setThrottle(throttle != 0 ? throttle : throttleWithNothingHeld());
}

void RaceControls::setSteer(int direction) {
    race::PlayerInput input = race_.player().input();
    input.steer = direction;
    race_.control(input);
}

void RaceControls::setThrottle(int direction) {
    race::PlayerInput input = race_.player().input();
    input.throttle = direction;
    race_.control(input);
}

void RaceControls::pause() {
    if (stopped_ || !live_) return;
    race_.holdSteerKeys(0);
    setSteer(0);
    setThrottle(throttleWithNothingHeld());
    live_ = false;
}

void RaceControls::resume() {
    if (stopped_ || live_) return;
    live_ = true;
    applyHeld();
}

void RaceControls::focusLost() {
    held_.releaseWhere([](const std::string& source) { return source.starts_with("key "); });
    if (live_ && !stopped_) applyHeld();
}

// A touch that began before the start does not steer after it; a held key or button does.
void RaceControls::raceStarted() {
    if (live_ && !stopped_) race_.holdSteerKeys(held_.steer(false));
}

void RaceControls::stop() { stopped_ = true; }

}  // namespace racing
