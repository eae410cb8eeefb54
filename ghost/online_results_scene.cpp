#include "ghost/online_results_scene.h"

#include <cmath>

#include "app/text_functions.h"
#include "ghost/online_payout.h"
#include "promo/ad_service.h"
#include "race/car_pictures.h"

namespace ghost {

namespace {

constexpr engine::Color kBlack{0, 0, 0, 1};
constexpr int kMaxRows = 10;  // cups exist for places 1 to 10
constexpr int kRowsPerColumn = 5;
constexpr int kMusicChannel = 2, kBeepChannel = 4, kMoneyChannel = 10;
constexpr double kWiggleEveryMs = 1500;
constexpr double kFirstPublishedTime = 400;  // `TotalTime` before the first publication

// A stored number as a whole number within [lo, hi], or the fallback.
int storedWhole(const app::Game& game, const std::string& key, int lo, int hi, int fallback) {
    double value = game.scores.number(key).value_or(fallback);
    return value >= lo && value <= hi ? static_cast<int>(std::lround(value)) : fallback;
}

std::vector<std::string> record(const app::Game& game) {
    return app::splitit(game.scores.text("multiresult").value_or(""), ',');
}

double publishedTime(const app::Game& game) {
    const int track = storedWhole(game, "TrackID", 1, 10, 1);
    double time = game.scores.number("TotalTime" + std::to_string(track)).value_or(kFirstPublishedTime);
    return std::isnan(time) ? kFirstPublishedTime : time;
}

std::string cupPicture(int place) { return "images/cup" + std::to_string(place) + ".png"; }

// The car of a row: the player's online car for "me", the recorded car for any other entry.
std::optional<std::string> rowCarPicture(const app::Game& game, const std::string& entry) {
    if (entry == "me")
        return race::carPicture(storedWhole(game, "MultiCarType", 1, 4, 4), storedWhole(game, "MultiCar", 1, 12, 1));
    if (!game.g.OtherCar || *game.g.OtherCar < 1 || *game.g.OtherCar > 12) return std::nullopt;
    return race::carPicture(game.g.CarType, *game.g.OtherCar);
}

}  // namespace

OnlineResultsScene::OnlineResultsScene(app::Game& game)
    : GameScene(game),
      payout_(onlinePayout(record(game), game.g.NewBestLap.value_or(false))),
      countUp_(payout_),
      focus_(game.rt, this) {
    if (game.soundOn()) game.rt.audio().play(game.sounds.MenuMusic, kMusicChannel, true);
    game.g.AllowMyCoins = false;
    shownCoins_ = game.coins();
    game.scores.store("Coins", shownCoins_ + payout_.total());
    game.scores.save();
    game.rt.trace("payout stored " + std::to_string(payout_.total()));

    buildHeading();
    buildEarnings();
    const bool offerUpload = offersUpload(game.g.FinalTime, publishedTime(game));
    buildClassification(record(game));
    if (offerUpload) {
        auto best = view_->make<engine::Image>("images/newbest.png", 150, 36);
        best->x = 371;
        best->y = 226;
    }
    buildButtons(offerUpload);

    if (game.soundOn() && !countUp_.done()) game.rt.audio().play(game.sounds.BeepSound, kBeepChannel, true);
    setBack([this] { leave("multi"); });
    wiggleTimer_ = game.rt.timers.every(kWiggleEveryMs, [this] { wiggleVideoIcon(); }, 0, this);
    frameListener_ = game.rt.onFrame([this] { everyFrame(); }, this);
}

void OnlineResultsScene::buildHeading() {
    auto bg = view_->make<engine::Image>("images/bg.png", 600, 400);
    bg->x = 240;
    bg->y = 160;
    auto title = view_->make<engine::Image>("images/titleresult.png", 200, 40);
    title->x = 190;
    title->y = 72;
    auto cup = view_->make<engine::Image>(cupPicture(payout_.place), 50, 50);
    cup->x = 62;
    cup->y = 72;
    header_.emplace(*view_, shownCoins_);
    videoIcon_ = view_->make<engine::Image>("images/vid.png", 40, 40);
    videoIcon_->x = 335;
    videoIcon_->y = 72;
    videoIcon_->onTap = [this](const engine::TapEvent&) {
        tapVideo();
        return true;
    };
}

void OnlineResultsScene::buildEarnings() {
    auto panel = view_->make<engine::Image>("images/carbg2.png", 244, 165);
    panel->x = 126;
    panel->y = 183;
    const std::string labels[2] = {app::placeLabel(payout_.place) + " Place Payout:", "New Fastest Lap Bonus:"};
    for (int stage = 0; stage < 2; ++stage) {
        float top = 136 + 64.0f * stage;
        auto label = view_->make<engine::Text>(labels[stage], 14, kBlack);
        label->x = 126;
        label->y = top;
        auto amount = view_->make<engine::Text>(app::comma_value(countUp_.shownAmount(stage)), 17, kBlack);
        amount->anchorX = 1;
        amount->x = 140;
        amount->y = top + 23;
        amountTexts_[stage] = amount;
        auto coin = view_->make<engine::Image>("images/coin.png", 20, 20);
        coin->x = 156;
        coin->y = top + 23;
    }
}

void OnlineResultsScene::buildClassification(const std::vector<std::string>& entries) {
    auto panel = view_->make<engine::Image>("images/resultbg.png", 214, 190);
    panel->x = 371;
    panel->y = 210;
    const int rows = std::min(static_cast<int>(entries.size()), kMaxRows);
    for (int place = 1; place <= rows; ++place) {
        const int column = (place - 1) / kRowsPerColumn;
        const float cupX = rows < 6 ? 351.0f : (column == 0 ? 290.0f : 410.0f);
        const float y = 140.0f + 35.0f * ((place - 1) % kRowsPerColumn);
        const std::string& entry = entries[static_cast<size_t>(place - 1)];
        if (entry == "me") {
            // The player's own row stands out, so the car is easy to find.
            auto mark = view_->make<engine::Rect>(82, 36, engine::Color{1, 0.85f, 0.3f, 0.35f});
            mark->x = cupX + 21;
            mark->y = y;
        }
        auto cup = view_->make<engine::Image>(cupPicture(place), 30, 30);
        cup->x = cupX;
        cup->y = y;
        if (auto picture = rowCarPicture(game_, entry)) {
            auto car = view_->make<engine::Image>(*picture, 35, 35);
            car->x = cupX + 40;
            car->y = y;
        }
    }
}

void OnlineResultsScene::buildButtons(bool offerUpload) {
    focus_.add(videoIcon_, [this] { tapVideo(); });
    if (offerUpload) {
        auto upload = view_->make<engine::Image>("images/butupload.png", 120, 34);
        upload->x = 371;
        upload->y = 272;
        upload->onTap = [this](const engine::TapEvent&) {
            leave("upload");
            return true;
        };
        focus_.add(upload, [this] { leave("upload"); });
    }
    auto back = view_->make<engine::Image>("images/butback.png", 90, 34);
    back->x = 58;
    back->y = 292;
    back->onTap = [this](const engine::TapEvent&) {
        leave("multi");
        return true;
    };
    focus_.add(back, [this] { leave("multi"); });
}

void OnlineResultsScene::wiggleVideoIcon() {
    auto scaleTo = [this](float scale, double delay) {
        engine::TweenTo to;
        to.xScale = to.yScale = scale;
        to.time = 100;
        to.delay = delay;
        tween(videoIcon_, to);
    };
    auto turnTo = [this](float degrees, double time, double delay) {
        engine::TweenTo to;
        to.rotation = degrees;
        to.time = time;
        to.delay = delay;
        tween(videoIcon_, to);
    };
    // Grow, rock -10/+10 degrees six times, settle and shrink back: 550 ms in all.
    scaleTo(1.2f, 0);
    turnTo(-10, 25, 100);
    for (int swing = 0; swing < 6; ++swing) turnTo(swing % 2 == 0 ? 10 : -10, 50, 125 + 50.0 * swing);
    turnTo(0, 25, 425);
    scaleTo(1, 450);
}

void OnlineResultsScene::tapVideo() {
    if (leaving_ || !videoIcon_->parent()) return;
    if (game_.showAd) game_.showAd(promo::kRewardedVideo);
    videoRequested_ = true;
}

void OnlineResultsScene::everyFrame() {
    if (videoRequested_ && game_.g.AllowMyCoins) payReward();
    if (countUp_.done()) return;
    shownCoins_ += countUp_.step();
    header_->setCoins(shownCoins_);
    for (int stage = 0; stage < 2; ++stage) amountTexts_[stage]->setText(app::comma_value(countUp_.shownAmount(stage)));
    if (countUp_.done()) game_.rt.audio().stop(kBeepChannel);
}

void OnlineResultsScene::payReward() {
    videoRequested_ = false;
    game_.g.AllowMyCoins = false;
    game_.rt.timers.cancel(wiggleTimer_);
    videoIcon_->removeSelf();
    game_.scores.store("Coins", game_.coins() + race::kVideoReward);
    game_.scores.save();
    shownCoins_ += race::kVideoReward;
    header_->setCoins(shownCoins_);
    if (game_.soundOn()) game_.rt.audio().play(game_.sounds.MoneySound, kMoneyChannel);
    game_.rt.trace("reward paid " + std::to_string(race::kVideoReward));
}

void OnlineResultsScene::leave(const std::string& scene) {
    if (leaving_) return;
    leaving_ = true;
    game_.rt.audio().stop(kBeepChannel);
    game_.rt.removeListener(frameListener_);
    game_.rt.timers.cancel(wiggleTimer_);
    gotoScene(scene);
}

}  // namespace ghost
