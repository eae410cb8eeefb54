/*
 * Applies the A-Main's result as the screen opens and then presents it. applyAMainResults pays the
 * coins, adds the points and moves the championship to its next event, all before the first
 * picture is placed. The heading starts from the balance before the payout, and earnings_ works
 * with that heading to count the payout in. moveOn stops both before it changes the scene.
 */
#include "champ/champ_results_scene.h"

#include "game/text_functions.h"

namespace champ {

namespace {

constexpr int kResultRowsPerColumn = 5;
constexpr racing::EarningsLayout kEarningsLayout{122, 52, 21, kInk};

}  // namespace

ChampResultsScene::ChampResultsScene(game::Game& game) : ChampScreen(game) {
    // Taken before applyAMainResults stores the payout; later it would already include the coins
    // still to be counted in.
    const double coinsBefore = game_.coins();
    // A lap record that was not set counts as no new best lap, so it earns no bonus.
    auto aMain = applyAMainResults(game_.scores, game_.rt.random, game_.g.lastRace.newBestLap.value_or(false));
    game::saveProgress(game_);
    // A result already applied ends up here too: the first time set the session back to 1, so the
    // same race cannot pay twice.
    if (!aMain) {
        setBack([] {});
        leaveForTheChampionship("A-Main result not for this A-Main");
        return;
    }
    nextScene_ = continueScene(aMain->next);
    game_.rt.trace("amain place " + std::to_string(aMain->place) + " payout " + std::to_string(aMain->payout.total()));

    keepMenuMusic();
    heading_.emplace(game_, *view_, this, "images/titleamainresult.png", aMain->place, coinsBefore);
    showEarnings(*aMain);
    showOrder(*aMain);
    racing::showRaceTimes(*view_, game_.g, racing::kRaceTimesBesideContinueX, racing::kRaceTimesY);
    continueControls(*heading_, [this] { moveOn(); });
}

void ChampResultsScene::showEarnings(const AMainOutcome& aMain) {
    const std::vector<std::string> captions = {game::placeLabel(aMain.place) + " Place Payout:",
                                               "New Fastest Lap Bonus:",
                                               "Difficulty: (" + racing::difficultyName(aMain.difficulty) + ") Bonus:"};
    earnings_.emplace(game_, *view_, this, aMain.payout, captions, kEarningsLayout, *heading_);
}

// Places 1 to 5 in the first column and 6 to 8 in the second: cup, car and the points won. Each
// entry, the band behind the player's included, keeps inside its half of the panel.
void ChampResultsScene::showOrder(const AMainOutcome& aMain) {
    constexpr float kColumnCupX[2] = {281, 384};
    constexpr float kCup = 26, kCar = 30, kCarFromCup = 29, kPointsFromCup = 46;
    constexpr float kBandWidth = 94, kBandFromCup = 31;
    picture("images/resultbg.png", 214, 190, 371, 210);
    for (int place = 1; place <= kAMainCars; ++place) {
        // Whole division picks the column and the remainder the row. Place 6 gives 5 / 5 = 1 and 5
        // % 5 = 0, the top of the second column at y 140; place 8 stands in its third row at y
        // 210.
        float cupX = kColumnCupX[(place - 1) / kResultRowsPerColumn];
        float y = 140 + 35.0f * static_cast<float>((place - 1) % kResultRowsPerColumn);
        int carId = aMain.order[static_cast<size_t>(place - 1)];
        // aMain.next is already at the next event, but the player's car and class stay the same
        // all season. The finishing order has to come from aMain.order.
        bool mine = carId == aMain.next.playerCar;
        if (mine) playerMark(kBandWidth, 32, cupX + kBandFromCup, y);
        picture(racing::cupPicture(place), kCup, kCup, cupX, y);
        car(aMain.next, carId, kCar, cupX + kCarFromCup, y);
        auto points = label(std::to_string(aMainPoints(place)) + " Pts", 10, mine ? kPlayerYellow : kWhite,
                            cupX + kPointsFromCup, y, true);
        points->anchorX = 0;
        if (mine) points->name = "player";
    }
}

void ChampResultsScene::moveOn() {
    // Leaving during the count costs no coins, since the payout was stored when the screen opened.
    earnings_->stop();
    heading_->video().stop();
    leaveTo(nextScene_);
}

}  // namespace champ
