/*
 * Connects the game's showAd and HideAds hooks to an advertising service and turns the service's
 * events into loads and ad globals. The Init event starts the first load of each kind, and closing
 * a full-screen ad starts the next load of its kind. The stored ShowAds setting governs the banner
 * and interstitial, the showReward global the rewarded video.
 */
#include "promo/ad_layer.h"

#include "game/stored_settings.h"
#include "promo/ad_config.h"
#include "promo/local_ads.h"

namespace promo {

namespace {

class AdLayer {
public:
    AdLayer(game::Game& game, std::unique_ptr<game::AdService> service) : game_(game), service_(std::move(service)) {}

    void start() {
        service_->init(game_.config.ads.appId, false, [this](const game::AdEvent& event) { onEvent(event); });
    }

    // The rewarded video ignores ShowAds, so it stays available to players who have ads turned
    // off. A kind that is neither rewarded video nor banner is treated as an interstitial.
    void showAd(const std::string& kind) {
        if (kind == game::kRewardedVideo) {
            if (game_.g.ads.showReward) service_->show(game::AdKind::RewardedVideo);
        } else if (showAds()) {
            if (kind == game::kBanner) service_->show(game::AdKind::Banner);
            else if (service_->isLoaded(game::AdKind::Interstitial)) service_->show(game::AdKind::Interstitial);
        }
    }

    void hideAds() { service_->hideBanner(); }

private:
    // Looked up on each use, so a changed setting counts from the next show; a banner already up
    // is not taken down by it.
    bool showAds() const { return game::flagSetting(game_.scores, game::settings::ShowAds); }

    void load(game::AdKind kind) {
        const game::AdConfig& ids = game_.config.ads;
        switch (kind) {
            case game::AdKind::Banner: return service_->load(kind, ids.bannerUnit);
            case game::AdKind::Interstitial: return service_->load(kind, ids.interstitialUnit);
            case game::AdKind::RewardedVideo: return service_->load(kind, ids.rewardedVideoUnit);
        }
    }

    void onEvent(const game::AdEvent& event) {
        switch (event.phase) {
            case game::AdPhase::Init:
                load(game::AdKind::Banner);
                load(game::AdKind::RewardedVideo);
                load(game::AdKind::Interstitial);
                break;
            case game::AdPhase::Loaded:
                // Inside the EU a loaded banner waits until the game calls showAd.
                if (event.kind == game::AdKind::Banner && !game_.isEU && showAds()) service_->show(game::AdKind::Banner);
                if (event.kind == game::AdKind::RewardedVideo) game_.g.ads.showReward = true;
                break;
            case game::AdPhase::Failed:  // no retry: that kind stays away until one of it is closed
                break;
            case game::AdPhase::Closed:
                if (event.kind == game::AdKind::Interstitial) load(game::AdKind::Interstitial);
                if (event.kind == game::AdKind::RewardedVideo) {
                    // Withdraws the offer until the next video has loaded, so showAd ignores
                    // requests for one meanwhile.
                    game_.g.ads.showReward = false;
                    load(game::AdKind::RewardedVideo);
                }
                break;
            case game::AdPhase::Reward:
                // Set by the reward, not by the close: a video closed before its Reward event
                // leaves this untouched.
                game_.g.ads.allowMyCoins = true;
                break;
        }
    }

    game::Game& game_;
    std::unique_ptr<game::AdService> service_;
};

}  // namespace

void attachAdService(game::Game& game, std::unique_ptr<game::AdService> service) {
    // The two hooks share ownership of the layer, which keeps it alive for the service's listener,
    // a lambda holding its bare pointer.
    auto layer = std::make_shared<AdLayer>(game, std::move(service));
    game.showAd = [layer](const std::string& kind) { layer->showAd(kind); };
    game.HideAds = [layer] { layer->hideAds(); };
    // Last, so the hooks are in place before any event can arrive.
    layer->start();
}

void startAdvertising(game::Game& game) {
    // Must come first, because the service takes failLoads as a constructor argument.
    readAdConfig(game.config);
    attachAdService(game, std::make_unique<LocalAds>(game.rt, game.config.ads.failLoads));
}

}  // namespace promo
