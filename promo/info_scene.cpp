/*
 * Builds the information screen and sends its buttons to web pages or other scenes. The rate,
 * social and more-games buttons go through whenReady, which opens up once a timer sets ready_;
 * back and privacy act at once.
 */
#include "promo/info_scene.h"

#include "game/coin_header.h"
#include "game/controls_help.h"
#include "game/stored_settings.h"

namespace promo {

namespace {

constexpr double kReadyAfterMs = 200;
constexpr float kSideX = 420;

}  // namespace

InfoScene::InfoScene(game::Game& game) : game::MenuScreen(game) {
    background();
    title("images/titleinfo.png");
    game::CoinHeader(*view_, game_.coins());
    picture("images/info1.png", 320, 170, 180, 186);
    // In the gap the picture leaves under its text.
    game::addControlsHelp(game_.rt, this, *view_, game_.bindings, 40, 225, 280, engine::TextAlign::Left);

    // Offered only when the stored ShowAds is false.
    if (!game::flagSetting(game_.scores, game::settings::ShowAds))
        button("images/butrate.png", 48, 48, kSideX, 130, [this] { whenReady(&InfoScene::rate); });
    button("images/butfacebook.png", 48, 48, kSideX, 186, [this] { whenReady(&InfoScene::openSocialPage); });
    button("images/butmore.png", 48, 48, kSideX, 242, [this] { whenReady(&InfoScene::openMoreGames); });
    button("privacy.png", 110, 30, 380, game::kBottomY, [this] { game_.rt.openURL(game_.config.privacyPage); });
    auto back = [this] { leaveTo("menu"); };
    backButton(back);
    setBack(back);
    // With 200 ms, a tap on one of the guarded buttons at 150 ms does nothing and one at 250 ms
    // acts.
    after(kReadyAfterMs, [this] { ready_ = true; });
}

// An early tap is dropped, not queued: the player has to tap again.
void InfoScene::whenReady(void (InfoScene::*action)()) {
    if (ready_) (this->*action)();
}

void InfoScene::rate() { game_.rt.openURL(game_.config.storePage); }

void InfoScene::openSocialPage() { game_.rt.openURL(game_.config.socialPage); }

void InfoScene::openMoreGames() { leaveTo("more"); }

}  // namespace promo
