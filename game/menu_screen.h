#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/game_scene.h"
#include "engine/focus_ring.h"

namespace game {

// What the menu screens share: pictures placed by their centre, buttons that answer a tap, a
// click, Enter on the keyboard and A on a gamepad (through the focus ring), and one way out.
class MenuScreen : public game::GameScene {
protected:
    explicit MenuScreen(game::Game& game);

    // A picture of w x h points centred at (x, y) in `parent` (the scene's view by default).
    std::shared_ptr<engine::Image> picture(const std::string& path, float w, float h, float x, float y,
                                           engine::Group* parent = nullptr);
    // A picture that runs `action` when pressed. Nothing runs once the scene is on its way out.
    std::shared_ptr<engine::Image> button(const std::string& path, float w, float h, float x, float y,
                                          std::function<void()> action, engine::Group* parent = nullptr);
    // Runs `prepare` and changes to `scene`. When this build has no such scene an alert says so
    // and nothing is prepared or changed.
    void leaveTo(const std::string& scene, const std::function<void()>& prepare = {});
    // The standard fade or slide of the menus: 500 ms, exponential ease-in-out.
    engine::TweenId ease(const std::shared_ptr<engine::DisplayObject>& object, engine::TweenTo to);
    void playMoneySound(int channel);
    // Tells the player that a purchase was undone because the disk refused to save it.
    void purchaseNotSaved();

    void background();  // the shared backdrop, centred, at least 600 x 400 and covering the screen
    void title(const std::string& path);
    std::shared_ptr<engine::Image> backButton(std::function<void()> action);

    engine::FocusRing focus_;

private:
    bool leaving_ = false;
};

constexpr float kDimmed = 0.5f;  // a control at half opacity is disabled

// The rows every menu screen shares. The banner ad may cover the top 40 points, so the title and
// the coin header share the row below it.
constexpr float kTitleY = 70;
constexpr float kPanelY = 186;   // the middle of the screen's main panel
constexpr float kBottomY = 293;  // back at the left, the way on at the right

// Tween targets for MenuScreen::ease.
inline engine::TweenTo toAlpha(float alpha) {
    engine::TweenTo to;
    to.alpha = alpha;
    return to;
}
inline engine::TweenTo toX(float x, double delay = 0) {
    engine::TweenTo to;
    to.x = x;
    to.delay = delay;
    return to;
}

}  // namespace game
