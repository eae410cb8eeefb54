/*
 * Opening the scene works out the single race's payout from stored records and writes the new
 * balance at once; only then is the screen built, so the count-up is pure display and leaving
 * early loses no coins. The frame listener moves shownCoins_ towards the stored balance through
 * countUp_ and also watches for a video reward. That reward needs two flags: videoRequested_, set
 * by a tap here, and AllowMyCoins in the shared game state. goBack ends the listener, the timer
 * and the beep before it changes scene.
 */
#include "race/results_scene.h"

#include <charconv>
#include <cmath>

#include "app/text_functions.h"
#include "promo/ad_service.h"
#include "race/car_pictures.h"

namespace race {

namespace {

constexpr engine::Color kBlack{0, 0, 0, 1};
constexpr int kMaxRows = 10;  // cups exist for places 1 to 10
constexpr int kRowsPerColumn = 5;
constexpr int kMusicChannel = 2, kBeepChannel = 4, kMoneyChannel = 10;
constexpr double kWiggleEveryMs = 1500;

// A stored number as a whole number; a value no setting can hold counts as the fallback.
int storedWhole(const app::Game& game, const std::string& key, int fallback) {
    double value = game.scores.number(key).value_or(fallback);
    // NaN fails this comparison too, so it also gives the fallback, and the limit keeps the
    // rounded value well inside int. 2.5 rounds to 3.
    return std::fabs(value) < 1e6 ? static_cast<int>(std::lround(value)) : fallback;
}

int playerCarId(const app::Game& game) {
    return storedWhole(game, "CurrentCar" + std::to_string(classIndexOf(game.g.CarTyper)), 1);
}

// Field i belongs to place i + 1; buildClassification relies on that order.
std::vector<std::string> classification(const app::Game& game) {
    return app::splitit(game.scores.text("singleresult").value_or(""), ',');
}

int difficulty(const app::Game& game) { return storedWhole(game, "Difficulty", 1); }

SinglePayout payoutFor(const app::Game& game) {
    return singleRacePayout(classification(game), playerCarId(game), game.g.NewBestLap.value_or(false),
                            difficulty(game));
}

// A field of the record as a car id 1 to 12, or nothing.
std::optional<int> carIdOf(const std::string& field) {
    int id = 0;
    auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), id);
    // The whole field has to be a number: "7" gives 7, while "7a", an empty field and "13" give
    // nothing.
    if (error != std::errc() || end != field.data() + field.size() || id < 1 || id > 12) return std::nullopt;
    return id;
}

std::string cupPicture(int place) { return "images/cup" + std::to_string(place) + ".png"; }

}  // namespace

// countUp_ is built from payout_, so payout_ has to stay declared before it in the class. In the
// body, shownCoins_ is set before buildHeading, which passes it to the header, and buildHeading
// runs before buildButtons, which needs the video icon.
ResultsScene::ResultsScene(app::Game& game)
    : GameScene(game), payout_(payoutFor(game)), countUp_(payout_), focus_(game.rt, this) {
    // The old balance is taken before the store below. With 500 coins and a payout of 1200, 1700
    // is stored while the screen starts at 500 and counts up.
    shownCoins_ = game.coins();
    game.scores.store("Coins", shownCoins_ + payout_.total());
    game.scores.save();
    game.rt.trace("payout stored " + std::to_string(payout_.total()));

    buildHeading();
    buildEarnings();
    buildClassification(classification(game), classIndexOf(game.g.CarTyper));
    buildButtons();

    if (game.soundOn()) {
        game.rt.audio().play(game.sounds.MenuMusic, kMusicChannel, true);
        if (!countUp_.done()) game.rt.audio().play(game.sounds.BeepSound, kBeepChannel, true);
    }
    setBack([this] { goBack(); });

    // A grant left over from before this visit must not pay as soon as the icon is tapped.
    game.g.AllowMyCoins = false;
    wiggleTimer_ = game.rt.timers.every(kWiggleEveryMs, [this] { wiggleVideoIcon(); }, 0, this);
    frameListener_ = game.rt.onFrame([this] { everyFrame(); }, this);
}

void ResultsScene::buildHeading() {
    auto bg = view_->make<engine::Image>("images/bg.png", 600, 400);
    bg->x = 240;
    bg->y = 160;
    auto title = view_->make<engine::Image>("images/titleresult.png", 200, 40);
    title->x = 190;
    title->y = 72;
    auto cup = view_->make<engine::Image>(cupPicture(std::min(payout_.place, kMaxRows)), 50, 50);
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

void ResultsScene::buildEarnings() {
    auto panel = view_->make<engine::Image>("images/carbg2.png", 244, 165);
    panel->x = 126;
    panel->y = 183;
    // The order must match the stages of countUp_, since one index picks both label and amount.
    const std::string labels[3] = {app::placeLabel(payout_.place) + " Place Payout:", "New Fastest Lap Bonus:",
                                   "Difficulty: (" + difficultyName(difficulty(game_)) + ") Bonus:"};
    for (int stage = 0; stage < 3; ++stage) {
        float top = 122 + 52.0f * stage;
        auto label = view_->make<engine::Text>(labels[stage], 14, kBlack);
        label->x = 126;
        label->y = top;
        auto amount = view_->make<engine::Text>(app::comma_value(countUp_.shownAmount(stage)), 17, kBlack);
        amount->anchorX = 1;
        amount->x = 140;
        amount->y = top + 21;
        amountTexts_[stage] = amount;
        auto coin = view_->make<engine::Image>("images/coin.png", 20, 20);
        coin->x = 156;
        coin->y = top + 21;
    }
}

void ResultsScene::buildClassification(const std::vector<std::string>& fields, int classIndex) {
    auto panel = view_->make<engine::Image>("images/resultbg.png", 214, 190);
    panel->x = 371;
    panel->y = 210;
    int rows = std::min(static_cast<int>(fields.size()), kMaxRows);
    for (int place = 1; place <= rows; ++place) {
        int column = (place - 1) / kRowsPerColumn;
        // Up to five rows form one column in the middle; from six on there are two. Place 7 falls
        // in the second at x 410, and its y is 140 + 35 * 1 = 175.
        float cupX = rows < 6 ? 360.0f : (column == 0 ? 290.0f : 410.0f);
        float y = 140.0f + 35.0f * ((place - 1) % kRowsPerColumn);
        if (place == payout_.place) {
            // The player's own row stands out, so the car is easy to find among the others.
            auto mark = view_->make<engine::Rect>(82, 36, engine::Color{1, 0.85f, 0.3f, 0.35f});
            mark->x = cupX + 21;
            mark->y = y;
        }
        auto cup = view_->make<engine::Image>(cupPicture(place), 30, 30);
        cup->x = cupX;
        cup->y = y;
        if (auto id = carIdOf(fields[place - 1])) {
            auto car = view_->make<engine::Image>(carPicture(classIndex, *id), 35, 35);
            car->x = cupX + 40;
            car->y = y;
        }
    }
}

void ResultsScene::buildButtons() {
    auto back = view_->make<engine::Image>("images/butback.png", 90, 34);
    back->x = 58;
    back->y = 292;
    back->onTap = [this](const engine::TapEvent&) {
        goBack();
        return true;
    };
    focus_.add(videoIcon_, [this] { tapVideo(); });
    focus_.add(back, [this] { goBack(); });
}

void ResultsScene::wiggleVideoIcon() {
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
    // Each swing starts as the one before ends: the first turns to +10 from 125 to 175 ms, the
    // sixth to -10 from 375 to 425 ms, where the turn back to 0 takes over.
    for (int swing = 0; swing < 6; ++swing) turnTo(swing % 2 == 0 ? 10 : -10, 50, 125 + 50.0 * swing);
    turnTo(0, 25, 425);
    scaleTo(1, 450);
}

void ResultsScene::tapVideo() {
    if (leaving_) return;  // a video now would pay out to no one
    if (game_.showAd) game_.showAd(promo::kRewardedVideo);
    videoRequested_ = true;
}

void ResultsScene::everyFrame() {
    // This comes before the early return because a video can end long after the count-up has
    // finished.
    if (videoRequested_ && game_.g.AllowMyCoins) payReward();
    if (countUp_.done()) return;
    shownCoins_ += countUp_.step();
    header_->setCoins(shownCoins_);
    for (int stage = 0; stage < 3; ++stage) amountTexts_[stage]->setText(app::comma_value(countUp_.shownAmount(stage)));
    if (countUp_.done()) game_.rt.audio().stop(kBeepChannel);
}

void ResultsScene::payReward() {
    // Both flags drop first, so the next frame does not pay the same grant again.
    videoRequested_ = false;
    game_.g.AllowMyCoins = false;
    // The timer goes before the icon, or the next wiggle would tween a removed picture.
    game_.rt.timers.cancel(wiggleTimer_);
    videoIcon_->removeSelf();
    // The stored balance is the base, not shownCoins_, which may lag behind. With 1700 stored and
    // 900 shown, the reward of 3000 gives 4700 and 3900, and the count-up still adds the missing
    // 800.
    game_.scores.store("Coins", game_.coins() + kVideoReward);
    game_.scores.save();
    shownCoins_ += kVideoReward;
    header_->setCoins(shownCoins_);
    if (game_.soundOn()) game_.rt.audio().play(game_.sounds.MoneySound, kMoneyChannel);
    game_.rt.trace("reward paid " + std::to_string(kVideoReward));
}

void ResultsScene::goBack() {
    // The button, the key and the focus ring all end here, so a second call must not change scene
    // again.
    if (leaving_) return;
    leaving_ = true;
    game_.rt.audio().stop(kBeepChannel);
    // Without the listener, a grant that arrives from now on is not paid.
    game_.rt.removeListener(frameListener_);
    game_.rt.timers.cancel(wiggleTimer_);
    gotoScene("menu");
}

}  // namespace race
