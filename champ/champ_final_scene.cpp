/*
 * Settles a completed championship while the screen is being built, so the prize is already stored
 * before anything is drawn. The constructor then shows the place and either starts counting the
 * prize or shows the closing message. The count is display only: countPrize moves coins from
 * prizeLeft_ to shownCoins_ on each frame. Both ways out go through leave, which ends the count
 * and its sound first.
 */
#include "champ/champ_final_scene.h"

#include <algorithm>

#include "game/sound_channels.h"
#include "game/text_functions.h"

namespace champ {

namespace {

constexpr int kCountStep = 100;
constexpr float kPanelX = 318, kPanelY = 200;

}  // namespace

ChampFinalScene::ChampFinalScene(game::Game& game) : ChampScreen(game) {
    // Read before settleFinal adds the prize to the stored coins. Read afterwards, the count would
    // start with the prize already in it and end one prize too high.
    shownCoins_ = game_.coins();
    auto outcome = settleFinal(game_.scores);
    game::saveProgress(game_);
    if (!outcome) {
        setBack([] {});
        leaveForTheChampionship("not complete");
        return;
    }
    background();
    title("images/titlechamp.png");
    header_.emplace(*view_, shownCoins_);
    picture("images/complete.png", 260, 30, 240, 108);
    showPlace(*outcome);
    picture("images/carbg2.png", 290, 150, kPanelX, kPanelY);
    if (outcome->paidNow) showPrize(*outcome);
    else showClosingMessage(*outcome);

    button("images/butstandings.png", 120, 34, 400, game::kBottomY, [this] { leave("champstandings"); });
    auto back = [this] { leave("menu"); };
    backButton(back);
    setBack(back);
}

void ChampFinalScene::showPlace(const FinalOutcome& outcome) {
    picture(racing::cupPicture(outcome.place), 56, 56, 84, 160);
    picture("images/carbgc.png", 110, 80, 84, 232);
    car(outcome.championship, outcome.championship.playerCar, 70, 84, 232);
}

// Paid just now: the prize is in the stored balance already; its figure counts into the shown one.
void ChampFinalScene::showPrize(const FinalOutcome& outcome) {
    game_.rt.trace("prize paid " + std::to_string(outcome.prize));
    prize_ = prizeLeft_ = outcome.prize;
    label(game::placeLabel(outcome.place) + " Place Payout:", 16, kInk, kPanelX, kPanelY - 26, true);
    prizeText_ = label(game::comma_value(prize_), 24, kInk, kPanelX + 10, kPanelY + 14, true);
    prizeText_->anchorX = 1;
    picture("images/coin.png", 24, 24, kPanelX + 28, kPanelY + 14);
    if (game_.soundOn()) game_.rt.audio().play(game_.sounds.BeepSound, game::kPrizeChannel, true);
    frameListener_ = game_.rt.onFrame([this] { countPrize(); }, this);
}

void ChampFinalScene::showClosingMessage(const FinalOutcome& outcome) {
    auto text = label("The championship is complete! you placed " + game::placeLabel(outcome.place) + ". " +
                          closingMessage(outcome.place, outcome.championship.classCode),
                      15, kInk, kPanelX, kPanelY);
    text->setWrapWidth(250, engine::TextAlign::Center);
}

void ChampFinalScene::countPrize() {
    // The smaller of the two keeps the last step from overshooting. Twelfth place's 3500 is
    // counted in 35 frames, the champion's 20000 in 200.
    int moved = std::min(kCountStep, prizeLeft_);
    prizeLeft_ -= moved;
    shownCoins_ += moved;
    header_->setCoins(shownCoins_);
    // Once nothing is left to count, the text goes back to the full prize instead of staying at 0.
    prizeText_->setText(game::comma_value(prizeLeft_ > 0 ? prizeLeft_ : prize_));
    if (prizeLeft_ > 0) return;
    game_.rt.audio().stop(game::kPrizeChannel);
    game_.rt.removeListener(frameListener_);
}

void ChampFinalScene::leave(const std::string& scene) {
    // The player may leave in mid-count. Nothing is lost, as the stored balance holds the whole
    // prize from the start.
    game_.rt.audio().stop(game::kPrizeChannel);
    game_.rt.removeListener(frameListener_);
    leaveTo(scene);
}

}  // namespace champ
