/*
 * Builds the pause panel once, hidden, and afterwards only changes which pictures show. Taps run
 * the actions passed to the constructor; the pictures change only through the show methods, so the
 * owner must call these when a setting changes.
 */
#include "racing/pause_panel.h"

#include <string>

namespace racing {

PausePanel::PausePanel(engine::Group& parent, engine::Runtime& rt, engine::Owner owner, Actions actions)
    : focus_(rt, owner) {
    group_ = parent.make<engine::Group>();
    auto shade = group_->make<engine::Rect>(800, 600, engine::Color{0, 0, 0, 1});
    shade->x = 240;
    shade->y = 160;
    shade->alpha = 0.7f;
    // The panel takes every touch, so nothing under it reacts while paused.
    shade->onTouch = [](const engine::TouchEvent&) { return true; };

    button(240, 110, {"images/butcontinue.png"}, actions.resume);
    // Index 1 is the "off" picture. The "on" picture below it stays visible, so showing or hiding
    // this one is enough to switch the button.
    soundOff_ = button(140, 190, {"images/butsoundon.png", "images/butsoundoff.png"}, actions.toggleSound)[1];
    vibeOff_ = button(340, 190, {"images/butvibeon.png", "images/butvibeoff.png"}, actions.toggleVibration)[1];
    auto cameras = button(140, 270, {"images/camera1.png", "images/camera2.png", "images/camera3.png"}, actions.nextCamera);
    for (int c = 0; c < 3; ++c) cameras_[c] = cameras[static_cast<size_t>(c)];
    button(340, 270, {"images/butendrace.png"}, actions.endRace);
    group_->isVisible = false;
}

// A panel button: its pictures stacked at one place; a tap on whichever is shown counts.
std::vector<std::shared_ptr<engine::Image>> PausePanel::button(float x, float y, std::vector<std::string> pictures,
                                                               std::function<void()> tap) {
    std::vector<std::shared_ptr<engine::Image>> stack;
    for (const std::string& path : pictures) {
        auto image = group_->make<engine::Image>(path, 180, 60);
        image->x = x;
        image->y = y;
        // The callback is captured by value because the parameter is gone once the constructor
        // returns.
        image->onTap = [tap](const engine::TapEvent&) {
            tap();
            return true;
        };
        // Each picture joins the keyboard focus; the ring skips those that are hidden.
        focus_.add(image, tap);
        stack.push_back(image);
    }
    return stack;
}

void PausePanel::show(bool soundOn, bool vibeOn, int camera) {
    // The pictures are set before the group appears, so the panel opens with the current settings.
    showSound(soundOn);
    showVibration(vibeOn);
    showCamera(camera);
    group_->isVisible = true;
}

void PausePanel::hide() { group_->isVisible = false; }

void PausePanel::showSound(bool on) { soundOff_->isVisible = !on; }

void PausePanel::showVibration(bool on) { vibeOff_->isVisible = !on; }

void PausePanel::showCamera(int camera) {
    // Cameras count from 1. The other pictures are faded to 0.01 rather than hidden; all three
    // share the same action, so it doesn't matter which one takes the tap.
    for (int c = 0; c < 3; ++c) cameras_[c]->alpha = c + 1 == camera ? 1.0f : 0.01f;
}

}  // namespace racing
