/*
 * Pays out a finished challenge and shows its result. The constructor reads the stored race
 * record, works out the payout, and stores the new coin balance before it builds anything on
 * screen, so leaving early cannot lose the coins. It then adds the heading, earnings,
 * classification and times, and the buttons that fit this run. The buttons that change scene go
 * through leave, which stops the running parts first.
 */
#include "ghost/online_results_scene.h"

#include "game/sound_channels.h"
#include "racing/car_pictures.h"
#include "game/stored_settings.h"
#include "game/text_functions.h"
#include "ghost/my_ghosts_scene.h"
#include "ghost/online_payout.h"
#include "ghost/personal_ghosts.h"
#include "race/car_classes.h"

namespace ghost {

namespace {

constexpr racing::EarningsLayout kEarningsLayout{128, 56, 23, engine::kBlack};
using namespace game::settings;
using game::wholeSetting;

std::vector<std::string> record(const game::Game& game) {
    return game::splitit(game::storedText(game.scores, multiresult).value_or(""), ',');
}

// Looked up under the current TrackID, so that setting must still name the track just raced.
double publishedTime(const game::Game& game) {
    return game::numberSetting(game.scores, TotalTime(wholeSetting(game.scores, TrackID)));
}

// The car of a row: the player's online car for "me", the recorded car for any other entry.
std::optional<std::string> rowCarPicture(const game::Game& game, const std::string& entry) {
    if (entry == "me")
        return racing::carPicture(wholeSetting(game.scores, MultiCarType), wholeSetting(game.scores, MultiCar));
    // A missing or invalid car id leaves the row without a picture.
    if (!game.g.challenge.carId || !race::isValidCarId(*game.g.challenge.carId)) return std::nullopt;
    return racing::carPicture(static_cast<int>(game.g.challenge.carClass), *game.g.challenge.carId);
}

// The name beside a row's car: the player's own for "me" ("You" before sign-up), the recorded
// car's player otherwise ("Your ghost" when it is the player's own earlier run).
std::string rowName(const game::Game& game, const std::string& entry) {
    if (entry == "me") {
        std::string name = game::storedText(game.scores, UserName).value_or("");
        return name.empty() ? kOwnGhostName : name;
    }
    // The name is tested before ownGhost, so an own ghost without a name also gives a blank;
    // chooseMyGhost sets both.
    if (!game.g.challenge.ghostName) return "";
    return game.g.challenge.ownGhost ? "Your ghost" : *game.g.challenge.ghostName;
}

}  // namespace

OnlineResultsScene::OnlineResultsScene(game::Game& game)
    : GameScene(game),
      payout_(onlinePayout(record(game), game.g.lastRace.newBestLap.value_or(false))),
      focus_(game.rt, this) {
    if (game.soundOn()) game.rt.audio().play(game.sounds.MenuMusic, game::kMusicChannel, true);
    // Read before the store below, because the heading is given the balance from before the
    // payout. A win with a new best lap adds 2000 + 2000 = 4000 to it.
    const double coinsBefore = game.coins();
    game::store(game.scores, game::settings::Coins, coinsBefore + payout_.total());
    // A failed save is only traced as pending; the results are shown all the same.
    const bool saved = game::saveProgress(game);
    game.rt.trace((saved ? "payout stored " : "payout pending ") + std::to_string(payout_.total()));

    heading_.emplace(game, *view_, this, "images/titleresult.png", payout_.place, coinsBefore);
    const std::vector<std::string> captions = {game::placeLabel(payout_.place) + " Place Payout:",
                                               "New Fastest Lap Bonus:"};
    // Takes the heading as an argument, so heading_ must be filled first.
    earnings_.emplace(game, *view_, this, payout_, captions, kEarningsLayout, *heading_);
    // Decided once, so that the new best picture and the upload button appear together or not at
    // all.
    const bool offerUpload = offersUpload(game.g.online.finalTime, publishedTime(game));
    showClassificationOf(record(game));
    racing::showRaceTimes(*view_, game.g, racing::kRaceTimesBesideBackX, racing::kRaceTimesY);
    if (offerUpload) {
        auto best = view_->make<engine::Image>("images/newbest.png", 150, 36);
        best->x = 371;
        best->y = 226;
    }

    focus_.add(heading_->video().icon(), [this] { heading_->video().request(); });
    if (offerUpload)
        racing::focusButton(*view_, focus_, "images/butupload.png", 120, 34, 371, 272, [this] { leave("upload"); });
    // A run that just became the track's personal ghost can be raced at once, from the foot of the
    // payout panel (the race times stand beside Back).
    if (game.g.online.newPersonalGhost) {
        // Read back from the data folder by track; if it cannot be loaded, the button is simply
        // left out.
        if (auto ghost = loadPersonalGhost(game.config.dataDir, static_cast<int>(wholeSetting(game.scores, TrackID)))) {
            // The button keeps its own copy of the ghost, since the loaded one goes out of scope
            // at the end of this block.
            racing::focusButton(*view_, focus_, "images/butraceghost.png", 140, 28, 130, 240, [this, ghost = *ghost] {
                // Replaces the finished challenge before the settings open, and makes the lobby,
                // not the ghost list, the place their back button leads to.
                chooseMyGhost(game_, ghost, "multi");
                leave("multiracesettings");
            });
        }
    }
    racing::focusButton(*view_, focus_, "images/butback.png", 90, 34, 58, 292, [this] { leave("multi"); });
    setBack([this] { leave("multi"); });
}

void OnlineResultsScene::showClassificationOf(const std::vector<std::string>& entries) {
    std::vector<racing::ClassificationRow> rows;
    // Rows keep the order of the record, and only the "me" entry is flagged as the player's.
    for (const std::string& entry : entries)
        rows.push_back({rowCarPicture(game_, entry), entry == "me", rowName(game_, entry)});
    racing::showClassification(*view_, rows, 351);
}

void OnlineResultsScene::leave(const std::string& scene) {
    // Only the first call counts, so a second tap or the back key cannot change scene again. It
    // uses earnings_ and heading_ unchecked; the constructor fills both before it adds a button.
    if (leaving_) return;
    leaving_ = true;
    earnings_->stop();
    heading_->video().stop();
    gotoScene(scene);
}

}  // namespace ghost
