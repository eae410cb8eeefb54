/*
 * Plays the part of an ad network with timers and drawn placeholders. Each kind has a slot
 * recording its ad unit, pending load and whether it is loaded; show() needs a loaded slot, and a
 * full-screen ad uses its slot up. Progress goes back to the listener given to init() as Init,
 * Loaded or Failed, Reward and Closed events.
 */
#include "promo/local_ads.h"

namespace promo {

LocalAds::LocalAds(engine::Runtime& rt, bool failLoads, LocalAdTimes times)
    : rt_(rt), failLoads_(failLoads), times_(times) {}

LocalAds::~LocalAds() {
    // The timers, key handler and frame handler capture this and are registered with it as owner,
    // so they are released before the object goes.
    rt_.releaseOwner(this);
    if (banner_) banner_->removeSelf();
    if (fullScreen_) fullScreen_->view->removeSelf();
}

void LocalAds::init(const std::string&, bool, game::AdListener listener) {
    listener_ = std::move(listener);
    rt_.timers.after(times_.initMs, [this] { report(game::AdPhase::Init); }, this);
}

double LocalAds::loadTime(game::AdKind kind) const {
    switch (kind) {
        case game::AdKind::Banner: return times_.bannerLoadMs;
        case game::AdKind::Interstitial: return times_.interstitialLoadMs;
        case game::AdKind::RewardedVideo: return times_.rewardedVideoLoadMs;
    }
    return times_.bannerLoadMs;
}

void LocalAds::load(game::AdKind kind, const std::string& adUnitId) {
    Slot& s = slot(kind);
    // A repeated load replaces the pending one: a second interstitial load 500 ms after the first
    // gives a single result, at 1700 ms.
    rt_.timers.cancel(s.pendingLoad);
    s.loaded = false;
    s.adUnit = adUnitId;
    s.pendingLoad = rt_.timers.after(
        loadTime(kind),
        [this, kind] {
            Slot& done = slot(kind);
            done.pendingLoad = 0;
            // An empty ad unit fails just as failLoads does, but only after the normal load time.
            bool fails = failLoads_ || done.adUnit.empty();
            done.loaded = !fails;
            rt_.trace("ad " + kindName(kind) + (fails ? " failed" : " loaded"));
            report(fails ? game::AdPhase::Failed : game::AdPhase::Loaded, kind);
        },
        this);
}

void LocalAds::show(game::AdKind kind) {
    if (!slot(kind).loaded) return;
    if (kind == game::AdKind::Banner) {
        // The banner's slot stays loaded, so after hideBanner() it can be shown again without
        // another load.
        if (banner_) return;
        banner_ = drawBanner(slot(kind).adUnit);
        rt_.overlayLayer().insertAt(0, banner_);  // under every full-screen ad and alert
        rt_.trace("ad banner shown");
        return;
    }
    // One full-screen ad at a time. Returning before the slot is cleared keeps the refused ad
    // loaded for later.
    if (fullScreen_) return;
    slot(kind).loaded = false;  // a full-screen ad is shown once
    showFullScreen(kind);
}

void LocalAds::hideBanner() {
    if (!banner_) return;
    banner_->removeSelf();
    banner_.reset();
    rt_.trace("ad banner hidden");
}

bool LocalAds::isLoaded(game::AdKind kind) const { return slot(kind).loaded; }

void LocalAds::report(game::AdPhase phase, std::optional<game::AdKind> kind) {
    if (listener_) listener_({phase, kind});
}

void LocalAds::showFullScreen(game::AdKind kind) {
    const std::string& unit = slot(kind).adUnit;
    fullScreen_ = kind == game::AdKind::RewardedVideo ? drawRewardedVideo(unit) : drawInterstitial(unit);
    fullScreenKind_ = kind;
    fullScreenSince_ = rt_.clock.ms();
    rt_.overlayLayer().insert(fullScreen_->view);
    fullScreen_->closeButton->onTap = [this](const engine::TapEvent&) {
        closeFullScreen();
        return true;
    };
    keys_ = rt_.onKey(
        [this](const engine::KeyEvent& event) {
            // Returning false leaves the volume keys to other handlers; all other keys are
            // swallowed while the ad is up.
            if (event.name == "volumeUp" || event.name == "volumeDown") return false;
            // Only a fresh press closes: the repeats of a key held down since before the ad do
            // not.
            if (event.down && !event.repeat && (event.name == "enter" || event.name == "space" || event.name == "back")) closeFullScreen();
            return true;
        },
        this);
    if (kind == game::AdKind::RewardedVideo) {
        showVideoAt(*fullScreen_, 0, times_.videoLengthMs);
        frames_ = rt_.onFrame(
            [this] { showVideoAt(*fullScreen_, rt_.clock.ms() - fullScreenSince_, times_.videoLengthMs); }, this);
        rewardTimer_ = rt_.timers.after(
            times_.videoLengthMs,
            [this] {
                // Ends the per-frame progress drawing before the reward picture goes up. The ad
                // then stays until the player closes it, so Reward comes before Closed.
                rt_.removeListener(frames_);
                showRewardEarned(*fullScreen_);
                rt_.trace("ad reward");
                report(game::AdPhase::Reward);
            },
            this);
    }
    rt_.trace("ad " + kindName(kind) + " shown");
}

void LocalAds::closeFullScreen() {
    if (!fullScreen_) return;
    rt_.removeListener(keys_);
    rt_.removeListener(frames_);
    // Closing at 5000 ms of an 8000 ms video cancels the reward, and the listener hears only
    // Closed.
    rt_.timers.cancel(rewardTimer_);
    fullScreen_->view->removeSelf();
    fullScreen_.reset();
    rt_.trace("ad " + kindName(fullScreenKind_) + " closed");
    // Reported last, when fullScreen_ is already empty, so a listener may load or show the next ad
    // from inside this call.
    report(game::AdPhase::Closed, fullScreenKind_);
}

namespace {

std::shared_ptr<engine::Group> shownPlaceholder(engine::Runtime& rt, const std::string& name) {
    const auto& overlays = rt.overlayLayer().children();
    // Searches from the end of the child list, so the most recently added match is found first.
    for (auto it = overlays.rbegin(); it != overlays.rend(); ++it)
        if ((*it)->name == name && (*it)->shownOnScreen()) return std::dynamic_pointer_cast<engine::Group>(*it);
    return nullptr;
}

}  // namespace

bool placeholderShown(engine::Runtime& rt, game::AdKind kind) {
    return shownPlaceholder(rt, placeholderName(kind)) != nullptr;
}

std::optional<engine::Point> placeholderCloseButton(engine::Runtime& rt) {
    for (game::AdKind kind : {game::AdKind::RewardedVideo, game::AdKind::Interstitial}) {
        auto ad = shownPlaceholder(rt, placeholderName(kind));
        if (!ad) continue;
        for (const auto& child : ad->children())
            if (child->name == kCloseButtonName) return child->toContent({0, 0});
    }
    // Reached when neither full-screen kind is on screen; the banner is not considered.
    return std::nullopt;
}

}  // namespace promo
