/*
 * Shows a loading card for a fixed time, perhaps with an interstitial, then moves on to the scene
 * named in the ad globals.
 */
#include "promo/ad_break_scene.h"

#include "game/backdrop.h"
#include "game/ad_service.h"
#include "game/stored_settings.h"

namespace promo {

AdBreakScene::AdBreakScene(game::Game& game) : GameScene(game) {
    game::addBackdrop(*view_, game.rt.screen());
    auto card = view_->make<engine::Image>("images/load.png", 240, 100);
    card->x = 240;
    card->y = 160;
    setBack([] {});

    bool showAds = game::flagSetting(game.scores, game::settings::ShowAds);
    if (showAds && game.g.ads.showInter && game.rt.random.between(1, 2) == 1 && game.showAd) game.showAd(game::kInterstitial);

    after(kBreakMs, [this, showAds] {
        // Read when the timer fires, not when the break opens. With "game" or "game2" the banner
        // just hidden stays hidden.
        const std::string next = game_.g.ads.sceneAfterBreak;
        if (game_.HideAds) game_.HideAds();
        if (showAds && next != "game" && next != "game2" && game_.showAd) game_.showAd(game::kBanner);
        gotoScene(next);
    });
}

}  // namespace promo
