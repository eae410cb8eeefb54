/*
 * Pays out the single race and shows its result. The payout is worked out from the stored record,
 * a comma-separated list of car ids in finishing order, before the constructor's body runs. The
 * body adds it to the coins and saves, and only then builds the heading, the earnings, the
 * classification and the buttons from it. goBack() stops the running parts before it changes the
 * scene.
 */
#include "racing/results_scene.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "game/sound_channels.h"
#include "racing/car_pictures.h"
#include "game/stored_settings.h"
#include "game/text_functions.h"
#include "race/car_classes.h"

namespace racing {

namespace {

constexpr engine::Color kBlack{0, 0, 0, 1};
constexpr EarningsLayout kEarningsLayout{122, 52, 21, kBlack};

// Reads the same setting as readRaceSettings() does for a single race, so the id matches the car
// that was raced.
int playerCarId(const game::Game& game) {
    return game::wholeSetting(game.scores, game::settings::CurrentCar(static_cast<int>(game.g.carClass)));
}

std::vector<std::string> classification(const game::Game& game) {
    return game::splitit(game::storedText(game.scores, game::settings::singleresult).value_or(""), ',');
}

int difficulty(const game::Game& game) { return game::wholeSetting(game.scores, game::settings::Difficulty); }

// A flag that was never set counts as no new best lap.
SinglePayout payoutFor(const game::Game& game) {
    return singleRacePayout(classification(game), playerCarId(game), game.g.lastRace.newBestLap.value_or(false),
                            difficulty(game));
}

// A field of the record as a car id 1 to 12, or nothing.
std::optional<int> carIdOf(const std::string& field) {
    // The whole field must be a valid id: "7" gives 7, while "7x", "13" and an empty field give
    // nothing.
    int id = 0;
    auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), id);
    if (error != std::errc() || end != field.data() + field.size() || !race::isValidCarId(id)) return std::nullopt;
    return id;
}

}  // namespace

ResultsScene::ResultsScene(game::Game& game) : GameScene(game), payout_(payoutFor(game)), focus_(game.rt, this) {
    // Read before the payout is added, because the heading starts from the old balance. With 1000
    // coins and a payout of 500, the box holds 1500 and the heading is given 1000.
    const double coinsBefore = game.coins();
    game::store(game.scores, game::settings::Coins, coinsBefore + payout_.total());
    // A failed save is only traced as pending; the new balance is in the box either way.
    const bool saved = game::saveProgress(game);
    game.rt.trace((saved ? "payout stored " : "payout pending ") + std::to_string(payout_.total()));
    if (game.soundOn()) game.rt.audio().play(game.sounds.MenuMusic, game::kMusicChannel, true);

    heading_.emplace(game, *view_, this, "images/titleresult.png", std::min(payout_.place, kCupPlaces), coinsBefore);
    const std::vector<std::string> captions = {game::placeLabel(payout_.place) + " Place Payout:",
                                               "New Fastest Lap Bonus:",
                                               "Difficulty: (" + difficultyName(difficulty(game)) + ") Bonus:"};
    // The earnings work with the heading, so the heading must be made first. It is also declared
    // first in the class, so it is destroyed after them.
    earnings_.emplace(game, *view_, this, payout_, captions, kEarningsLayout, *heading_);
    showClassificationOf(classification(game), static_cast<int>(game.g.carClass));
    showRaceTimes(*view_, game.g, kRaceTimesBesideBackX, kRaceTimesY);
    focus_.add(heading_->video().icon(), [this] { heading_->video().request(); });
    focusButton(*view_, focus_, "images/butback.png", 90, 34, 58, 292, [this] { goBack(); });
    setBack([this] { goBack(); });
}

void ResultsScene::showClassificationOf(const std::vector<std::string>& fields, int classIndex) {
    std::vector<ClassificationRow> rows;
    for (size_t i = 0; i < fields.size(); ++i) {
        ClassificationRow row;
        // A field that is no valid id still gets its row, without a picture, so the rows below it
        // keep their places.
        if (auto id = carIdOf(fields[i])) row.carPicture = carPicture(classIndex, *id);
        // Rows count from 0 and places from 1, so place 3 marks the row with index 2.
        row.player = static_cast<int>(i) + 1 == payout_.place;
        rows.push_back(row);
    }
    showClassification(*view_, rows, 360);
}

void ResultsScene::goBack() {
    // The button and the back key both lead here, and a second press while the scene is changing
    // must do nothing.
    if (leaving_) return;
    leaving_ = true;
    earnings_->stop();
    heading_->video().stop();
    gotoScene("menu");
}

}  // namespace racing
