/*
 * Stands between the game's two advertising hooks and the service. Requests from the game come in
 * through showAd() and hideAds(), events from the service through onEvent(), and the two sides
 * meet in the session globals: a loaded rewarded video raises ShowReward, which showAd() tests.
 * Each kind is loaded once at Init and, except for the banner, again when it closes.
 */
#include "promo/ad_layer.h"

#include "game/stored_settings.h"
#include "promo/ad_config.h"
#include "promo/local_ads.h"

namespace promo {

namespace {

class AdLayer {
public:
    AdLayer(game::Game& game, std::unique_ptr<AdService> service) : game_(game), service_(std::move(service)) {}

    void start() {
        // The callback keeps a bare this, so the layer must live as long as the service may send
        // events.
        service_->init(game_.config.ads.appId, false, [this](const AdEvent& event) { onEvent(event); });
    }

    void showAd(const std::string& kind) {
        if (kind == kRewardedVideo) {
            if (game_.g.ShowReward) service_->show(AdKind::RewardedVideo);
        } else if (showAds()) {
            if (kind == kBanner) service_->show(AdKind::Banner);
            else if (service_->isLoaded(AdKind::Interstitial)) service_->show(AdKind::Interstitial);
        }
    }

    void hideAds() { service_->hideBanner(); }

private:
    bool showAds() const { return game::flagSetting(game_.scores, game::settings::ShowAds); }

    void load(AdKind kind) {
        const game::AdConfig& ids = game_.config.ads;
        switch (kind) {
            case AdKind::Banner: return service_->load(kind, ids.bannerUnit);
            case AdKind::Interstitial: return service_->load(kind, ids.interstitialUnit);
            case AdKind::RewardedVideo: return service_->load(kind, ids.rewardedVideoUnit);
        }
    }

    void onEvent(const AdEvent& event) {
        switch (event.phase) {
            case AdPhase::Init:
                load(AdKind::Banner);
                load(AdKind::RewardedVideo);
                load(AdKind::Interstitial);
                break;
            case AdPhase::Loaded:
                // In the EU the banner waits for a showAd(kBanner) from the game.
                if (event.kind == AdKind::Banner && !game_.isEU && showAds()) service_->show(AdKind::Banner);
                if (event.kind == AdKind::RewardedVideo) game_.g.ShowReward = true;
                break;
            case AdPhase::Failed:  // no retry: that kind stays away until one of it is closed
                break;
            case AdPhase::Closed:
                if (event.kind == AdKind::Interstitial) load(AdKind::Interstitial);
                if (event.kind == AdKind::RewardedVideo) {
                    // Cleared until the next video has loaded, so that showAd() does not ask for
                    // the one just used.
                    game_.g.ShowReward = false;
                    load(AdKind::RewardedVideo);
                }
                break;
            case AdPhase::Reward:
                // Set by the reward event and not by Closed, so closing a video does not grant it
                // by itself.
                game_.g.AllowMyCoins = true;
                break;
        }
    }

    game::Game& game_;
    std::unique_ptr<AdService> service_;
};

}  // namespace

void attachAdService(game::Game& game, std::unique_ptr<AdService> service) {
    // The two hooks share ownership of the layer; replacing both would destroy it together with
    // its service.
    auto layer = std::make_shared<AdLayer>(game, std::move(service));
    game.showAd = [layer](const std::string& kind) { layer->showAd(kind); };
    game.HideAds = [layer] { layer->hideAds(); };
    layer->start();
}

void startAdvertising(game::Game& game) {
    readAdConfig(game.config);
    attachAdService(game, std::make_unique<LocalAds>(game.rt, game.config.ads.failLoads));
}

}  // namespace promo
