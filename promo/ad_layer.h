#pragma once
#include <memory>

#include "game/game.h"
#include "game/ad_service.h"

namespace promo {

// The game's side of the advertising service, run once at start-up: reads the ad configuration,
// starts the built-in placeholder service and attaches it.
void startAdvertising(game::Game& game);

// Attaches a service for the rest of the run: initialises it with the app id (test mode off),
// follows its events (loads after init and after each close, the banner shown on load outside the
// EU while `ShowAds` is true, `ads.showReward` and `ads.allowMyCoins`) and sets the game's `showAd` and
// `HideAds`. `showAd` takes kBanner, kInterstitial or kRewardedVideo; the banner and the
// interstitial are shown only while the stored `ShowAds` is true, the rewarded video only while
// `ads.showReward` is; anything not loaded is simply not shown.
void attachAdService(game::Game& game, std::unique_ptr<game::AdService> service);

}  // namespace promo
