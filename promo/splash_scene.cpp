/*
 * Shows the launch picture and then, by two stored settings, either opens the menu or uncovers the
 * consent notice. The constructor builds both up front and starts just one of two timers, so the
 * menu can't open by itself while the notice waits. From the notice, accept() is the way on to the
 * menu.
 */
#include "promo/splash_scene.h"

#include "engine/platform.h"
#include "game/sound_channels.h"
#include "game/stored_settings.h"

namespace promo {

SplashScene::SplashScene(game::Game& game) : game::MenuScreen(game) {
    auto black = view_->make<engine::Rect>(engine::kContentWidth, engine::kContentHeight, engine::Color{0, 0, 0, 1});
    black->anchorX = black->anchorY = 0;
    auto launch = picture("Launch.png", 256, 160, 240, 160);
    engine::TweenTo grow;
    // Grows the picture from 256 by 160 to 320 by 200 points, half a second after the start.
    grow.xScale = grow.yScale = 1.25f;
    grow.time = 500;
    grow.delay = 500;
    grow.easing = engine::easing::outBack;
    tween(launch, std::move(grow));
    if (game_.soundOn()) game_.rt.audio().play(game_.sounds.BlinkSound, game::kSplashChannel);

    buildConsent();
    // No back action: the back key does nothing on the splash.
    bool askConsent = game::flagSetting(game_.scores, game::settings::isEU) && !game::flagSetting(game_.scores, game::settings::HasConsent);
    if (askConsent) after(engine::firstScreenMilliseconds(3500), [this] { showConsent(); });
    else after(engine::firstScreenMilliseconds(4000), [this] { leaveTo("menu"); });
}

// Hidden until needed: while hidden it shows nothing and takes no taps or keys.
void SplashScene::buildConsent() {
    consent_ = view_->make<engine::Group>();
    consent_->isVisible = false;
    auto shade = consent_->make<engine::Rect>(engine::kContentWidth, engine::kContentHeight,
                                              engine::Color{0, 0, 0, 0.85f});
    shade->anchorX = shade->anchorY = 0;
    // The shade takes touches that miss the buttons, which are made after it and so lie above it.
    shade->onTouch = [](const engine::TouchEvent&) { return true; };
    shade->onTap = [](const engine::TapEvent&) { return true; };
    picture("consent/bg.png", 360, 220, 240, 160, consent_.get());
    // Opening the privacy page leaves the notice up, so the player still has to accept.
    button("consent/privacy.png", 120, 30, 135, 78, [this] { game_.rt.openURL(game_.config.privacyPage); }, consent_.get());
    button("consent/accept.png", 120, 36, 345, 238, [this] { accept(); }, consent_.get());
}

void SplashScene::showConsent() { consent_->isVisible = true; }

void SplashScene::accept() {
    leaveTo("menu", [this] {
        // Stored before saving, so that the save includes it; with it set, the next start takes
        // the menu branch.
        game::store(game_.scores, game::settings::HasConsent, true);
        game::saveProgress(game_, game::SaveKind::Setting);
    });
}

}  // namespace promo
