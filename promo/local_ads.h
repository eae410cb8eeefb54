#pragma once
#include <array>
#include <optional>
#include <string>

#include "engine/runtime.h"
#include "game/ad_service.h"
#include "promo/placeholder_ads.h"

namespace promo {

// How long the placeholder service takes, on the virtual clock.
struct LocalAdTimes {
    double initMs = 500;
    double bannerLoadMs = 1000;
    double interstitialLoadMs = 1200;
    double rewardedVideoLoadMs = 1500;
    double videoLengthMs = 8000;  // watched this long, the rewarded video pays its reward
};

// The built-in advertising service: placeholder ads that the game draws itself in the overlay
// layer. Loads take a while and then succeed, unless `failLoads` is set or the ad-unit id is
// empty. A full-screen ad takes every touch and key while it is up; enter, space and the back key
// press its close button. Traces "ad <kind> loaded|failed|shown|closed", "ad banner hidden" and
// "ad reward".
class LocalAds : public game::AdService {
public:
    LocalAds(engine::Runtime& rt, bool failLoads, LocalAdTimes times = {});
    ~LocalAds() override;
    LocalAds(const LocalAds&) = delete;
    LocalAds& operator=(const LocalAds&) = delete;

    void init(const std::string& appId, bool testMode, game::AdListener listener) override;
    void load(game::AdKind kind, const std::string& adUnitId) override;
    void show(game::AdKind kind) override;
    void hideBanner() override;
    bool isLoaded(game::AdKind kind) const override;

private:
    struct Slot {
        bool loaded = false;
        engine::TimerId pendingLoad = 0;
        std::string adUnit;
    };
    Slot& slot(game::AdKind kind) { return slots_[static_cast<size_t>(kind)]; }
    const Slot& slot(game::AdKind kind) const { return slots_[static_cast<size_t>(kind)]; }
    double loadTime(game::AdKind kind) const;
    void report(game::AdPhase phase, std::optional<game::AdKind> kind = std::nullopt);
    void showFullScreen(game::AdKind kind);
    void closeFullScreen();

    engine::Runtime& rt_;
    bool failLoads_;
    LocalAdTimes times_;
    game::AdListener listener_;
    std::array<Slot, 3> slots_;
    std::shared_ptr<engine::Group> banner_;
    std::optional<FullScreenPlaceholder> fullScreen_;
    game::AdKind fullScreenKind_ = game::AdKind::Interstitial;
    double fullScreenSince_ = 0;
    engine::ListenerId keys_ = 0, frames_ = 0;
    engine::TimerId rewardTimer_ = 0;
};

// For tests and scripts: whether a placeholder ad of that kind is on screen, and the centre of the
// shown full-screen ad's close button in content coordinates.
bool placeholderShown(engine::Runtime& rt, game::AdKind kind);
std::optional<engine::Point> placeholderCloseButton(engine::Runtime& rt);

}  // namespace promo
