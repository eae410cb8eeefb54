#include "champ/champ_results_scene.h"

#include "app/text_functions.h"

namespace champ {

namespace {

constexpr int kMusicChannel = 2, kBeepChannel = 4;
constexpr int kRowsPerColumn = 5;

std::string cupPicture(int place) { return "images/cup" + std::to_string(place) + ".png"; }

}  // namespace

ChampResultsScene::ChampResultsScene(app::Game& game) : ChampScreen(game) {
    shownCoins_ = game_.coins();
    auto aMain = applyAMainResults(game_.scores, game_.rt.random, game_.g.NewBestLap.value_or(false));
    if (!aMain) {
        setBack([] {});
        leaveForTheChampionship("A-Main result not for this A-Main");
        return;
    }
    nextScene_ = continueScene(aMain->next);
    countUp_.emplace(aMain->payout);
    game_.rt.trace("amain place " + std::to_string(aMain->place) + " payout " + std::to_string(aMain->payout.total()));

    background();
    showHeading(*aMain);
    showEarnings(*aMain);
    showOrder(*aMain);
    button("images/butcontinue.png", 126, 42, 80, 292, [this] { moveOn(); });
    focus_.add(video_->icon(), [this] { video_->request(); });
    setBack([this] { moveOn(); });

    auto& audio = game_.rt.audio();
    if (game_.soundOn()) {
        if (!audio.isPlaying(kMusicChannel)) audio.play(game_.sounds.MenuMusic, kMusicChannel, true);
        if (!countUp_->done()) audio.play(game_.sounds.BeepSound, kBeepChannel, true);
    }
    frameListener_ = game_.rt.onFrame([this] { everyFrame(); }, this);
}

void ChampResultsScene::showHeading(const AMainOutcome& aMain) {
    picture("images/titleamainresult.png", 200, 40, 190, 72);
    picture(cupPicture(aMain.place), 50, 50, 62, 72);
    header_.emplace(*view_, shownCoins_);
    video_.emplace(game_, *view_, 335, 72, this, [this](int coins) {
        shownCoins_ += coins;
        header_->setCoins(shownCoins_);
    });
}

void ChampResultsScene::showEarnings(const AMainOutcome& aMain) {
    picture("images/carbg2.png", 244, 165, 126, 183);
    const std::string captions[3] = {app::placeLabel(aMain.place) + " Place Payout:", "New Fastest Lap Bonus:",
                                     "Difficulty: (" + race::difficultyName(aMain.difficulty) + ") Bonus:"};
    for (int stage = 0; stage < 3; ++stage) {
        float top = 122 + 52.0f * static_cast<float>(stage);
        label(captions[stage], 14, kInk, 126, top);
        auto amount = label(app::comma_value(countUp_->shownAmount(stage)), 17, kInk, 140, top + 21);
        amount->anchorX = 1;
        amountTexts_[static_cast<size_t>(stage)] = amount;
        picture("images/coin.png", 20, 20, 156, top + 21);
    }
}

// Places 1 to 5 in the first column and 6 to 8 in the second: cup, car and the points won.
void ChampResultsScene::showOrder(const AMainOutcome& aMain) {
    picture("images/resultbg.png", 214, 190, 371, 210);
    for (int place = 1; place <= kAMainCars; ++place) {
        float cupX = (place - 1) / kRowsPerColumn == 0 ? 284.0f : 390.0f;
        float y = 140 + 35.0f * static_cast<float>((place - 1) % kRowsPerColumn);
        int carId = aMain.order[static_cast<size_t>(place - 1)];
        bool mine = carId == aMain.next.playerCar;
        if (mine) playerMark(100, 34, cupX + 38, y);
        picture(cupPicture(place), 28, 28, cupX, y);
        car(aMain.next, carId, 32, cupX + 32, y);
        auto points = label(std::to_string(aMainPoints(place)) + " Pts", 11, mine ? kPlayerYellow : kWhite,
                            cupX + 52, y, true);
        points->anchorX = 0;
        if (mine) points->name = "player";
    }
}

void ChampResultsScene::everyFrame() {
    video_->everyFrame();
    if (countUp_->done()) return;
    shownCoins_ += countUp_->step();
    header_->setCoins(shownCoins_);
    for (int stage = 0; stage < 3; ++stage)
        amountTexts_[static_cast<size_t>(stage)]->setText(app::comma_value(countUp_->shownAmount(stage)));
    if (countUp_->done()) game_.rt.audio().stop(kBeepChannel);
}

void ChampResultsScene::moveOn() {
    game_.rt.audio().stop(kBeepChannel);
    game_.rt.removeListener(frameListener_);
    video_->stop();
    leaveTo(nextScene_);
}

}  // namespace champ
