#pragma once
#include <functional>
#include <memory>

#include "game/game.h"
#include "engine/display.h"

namespace racing {

// The rewarded-video offer of the result screens: an icon that wiggles every 1.5 seconds, a tap
// that asks the ad service for a video, and 3000 coins stored and saved once the service reports
// that the video paid out (`ads.allowMyCoins` turns true). At most one reward per visit; a video
// closed before it pays leaves the offer open.
class RewardedVideoOffer {
public:
    // `owner` is the scene: the wiggle timer, its tweens and the frame listener end with it.
    RewardedVideoOffer(game::Game& game, engine::Group& parent, float x, float y, engine::Owner owner,
                       std::function<void(int coins)> onPaid);
    RewardedVideoOffer(const RewardedVideoOffer&) = delete;
    RewardedVideoOffer& operator=(const RewardedVideoOffer&) = delete;

    const std::shared_ptr<engine::Image>& icon() const { return icon_; }
    void request();
    void stop();  // the screen is being left: nothing more is asked for or paid

private:
    void everyFrame();  // pays the reward when it has come in
    void wiggle();
    void pay();

    game::Game& game_;
    engine::Owner owner_;
    std::function<void(int)> onPaid_;
    std::shared_ptr<engine::Image> icon_;
    engine::TimerId wiggleTimer_ = 0;
    engine::ListenerId frameListener_ = 0;
    bool requested_ = false;
    bool stopped_ = false;
};

}  // namespace racing
