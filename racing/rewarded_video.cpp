/*
 * Offers a rewarded video and pays for it once. request() asks the ad service and notes that it
 * did; the frame listener then waits for the shared flag allowMyCoins and calls pay(). Both pay()
 * and a screen being left go through stop(), which ends the waiting for good.
 */
#include "racing/rewarded_video.h"

#include "game/sound_channels.h"
#include "game/ad_service.h"
#include "game/progress_saving.h"
#include "racing/payouts.h"

namespace racing {

namespace {

constexpr double kWiggleEveryMs = 1500;

}  // namespace

RewardedVideoOffer::RewardedVideoOffer(game::Game& game, engine::Group& parent, float x, float y, engine::Owner owner,
                                       std::function<void(int)> onPaid)
    : game_(game), owner_(owner), onPaid_(std::move(onPaid)) {
    icon_ = parent.make<engine::Image>("images/vid.png", 40, 40);
    icon_->x = x;
    icon_->y = y;
    icon_->onTouch = [](const engine::TouchEvent&) { return true; };
    icon_->onTap = [this](const engine::TapEvent&) {
        request();
        return true;
    };
    // Clears a flag left over from an earlier visit, which would otherwise pay for the first
    // request here at once.
    game_.g.ads.allowMyCoins = false;
    wiggleTimer_ = game_.rt.timers.every(kWiggleEveryMs, [this] { wiggle(); }, 0, owner_);
    frameListener_ = game_.rt.onFrame([this] { everyFrame(); }, owner_);
}

void RewardedVideoOffer::request() {
    if (stopped_) return;
    if (game_.showAd) game_.showAd(game::kRewardedVideo);
    // Stays set until stop(), so a player who closes one video can ask for another, and several
    // requests still end in one payment.
    requested_ = true;
}

void RewardedVideoOffer::everyFrame() {
    if (requested_ && game_.g.ads.allowMyCoins) pay();
}

void RewardedVideoOffer::stop() {
    // This can run twice, first from pay() and again when the screen is left.
    stopped_ = true;
    requested_ = false;
    game_.rt.timers.cancel(wiggleTimer_);
    game_.rt.removeListener(frameListener_);
}

// Grows, rocks -10/+10 degrees six times, settles and shrinks back: 550 ms in all.
void RewardedVideoOffer::wiggle() {
    // All steps are queued at once, each with a delay counted from the start of the wiggle, so
    // every delay must equal the end of the step before.
    auto to = [this](engine::TweenTo target, double time, double delay) {
        target.time = time;
        target.delay = delay;
        game_.rt.tweens.to(icon_, target, owner_);
    };
    engine::TweenTo grow, shrink;
    grow.xScale = grow.yScale = 1.2f;
    shrink.xScale = shrink.yScale = 1;
    auto turn = [](float degrees) {
        engine::TweenTo t;
        t.rotation = degrees;
        return t;
    };
    to(grow, 100, 0);
    to(turn(-10), 25, 100);
    // The last swing starts at 125 + 50 * 5 = 375 ms and ends at 425 ms, where the turn back to 0
    // begins.
    for (int swing = 0; swing < 6; ++swing) to(turn(swing % 2 == 0 ? 10 : -10), 50, 125 + 50.0 * swing);
    to(turn(0), 25, 425);
    to(shrink, 100, 450);
}

void RewardedVideoOffer::pay() {
    // Stopping comes first, so that no later frame can pay again.
    stop();
    game_.g.ads.allowMyCoins = false;
    icon_->removeSelf();
    game::store(game_.scores, game::settings::Coins, game_.coins() + kVideoReward);
    game::saveProgress(game_);
    if (game_.soundOn()) game_.rt.audio().play(game_.sounds.MoneySound, game::kVideoRewardChannel);
    game_.rt.trace("reward paid " + std::to_string(kVideoReward));
    // Called after the coins are stored, so the callback already finds the new balance in the box.
    if (onPaid_) onPaid_(kVideoReward);
}

}  // namespace racing
