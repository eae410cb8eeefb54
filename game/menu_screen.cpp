/*
 * Gives the menu scenes their common pieces: pictures, buttons, tweens, alerts and the change to
 * another scene. A button's tap and its focus ring entry run the same closure, which does nothing
 * once leaving_ is set. leaveTo sets that flag and nothing clears it, so a scene can be left this
 * way only once.
 */
#include "game/menu_screen.h"

#include "game/backdrop.h"
#include "engine/alert.h"

namespace game {

MenuScreen::MenuScreen(game::Game& game) : GameScene(game), focus_(game.rt, this) {}

std::shared_ptr<engine::Image> MenuScreen::picture(const std::string& path, float w, float h, float x, float y,
                                                   engine::Group* parent) {
    auto image = (parent ? *parent : *view_).make<engine::Image>(path, w, h);
    image->x = x;
    image->y = y;
    return image;
}

std::shared_ptr<engine::Image> MenuScreen::button(const std::string& path, float w, float h, float x, float y,
                                                  std::function<void()> action, engine::Group* parent) {
    auto image = picture(path, w, h, x, y, parent);
    auto press = [this, action = std::move(action)] {
        if (!leaving_) action();
    };
    image->onTouch = [](const engine::TouchEvent&) { return true; };
    image->onTap = [press](const engine::TapEvent&) {
        press();
        return true;
    };
    focus_.add(image, press);
    return image;
}

void MenuScreen::leaveTo(const std::string& scene, const std::function<void()>& prepare) {
    if (leaving_) return;
    // Tested before the flag is set, so the buttons of this screen still work after the alert.
    if (!game_.scenes.has(scene)) {
        engine::showAlert(game_.rt, "Not Available", "This part of the game is not available in this build yet.",
                          {"OK"});
        return;
    }
    // Set before `prepare` runs, so a press or a second leaveTo during it has no effect.
    leaving_ = true;
    if (prepare) prepare();
    gotoScene(scene);
}

engine::TweenId MenuScreen::ease(const std::shared_ptr<engine::DisplayObject>& object, engine::TweenTo to) {
    // Time and easing replace whatever the caller set; the target, such as alpha or x, and the
    // delay stay.
    to.time = 500;
    to.easing = engine::easing::inOutExpo;
    return tween(object, std::move(to));
}

void MenuScreen::playMoneySound(int channel) {
    if (game_.soundOn()) game_.rt.audio().play(game_.sounds.MoneySound, channel);
}

void MenuScreen::purchaseNotSaved() {
    // The text says that no coins were taken, so the caller has to have undone the purchase by
    // now.
    engine::showAlert(game_.rt, "Purchase Failed",
                      "The game could not save your purchase (" + game::refusalReason(game_.scores) +
                          "), so no coins were taken. Please try again.",
                      {"OK"});
}

// The backdrop covers the whole screen, whatever its shape; the menu itself stays within the
// content area in the middle.
void MenuScreen::background() { game::addBackdrop(*view_, game_.rt.screen()); }

// Centred at y = 70 and 48 high, the title spans 46 to 94, clear of the 40 points the banner may
// cover.
void MenuScreen::title(const std::string& path) { picture(path, 240, 48, 200, kTitleY); }

std::shared_ptr<engine::Image> MenuScreen::backButton(std::function<void()> action) {
    return button("images/butback.png", 90, 34, 58, kBottomY, std::move(action));
}

}  // namespace game
