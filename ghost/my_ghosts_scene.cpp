/*
 * Lists the personal ghosts read from the data folder as rows in two columns, and turns a chosen
 * one into the session's challenge. The constructor loads the list once and builds a row for each
 * entry; a row remembers only its index into that list. Choosing a row leaves for the race
 * settings and passes along a call to chooseMyGhost, which fills in the session globals and stores
 * the track that the settings and the race rely on.
 */
#include "ghost/my_ghosts_scene.h"

#include <utility>

#include "game/coin_header.h"
#include "game/progress_saving.h"
#include "racing/car_pictures.h"
#include "racing/race_hud.h"
#include "game/text_functions.h"
#include "race/race_rules.h"

namespace ghost {

namespace {

constexpr int kRowsPerColumn = 5;
constexpr float kColumnX[2] = {124, 356};
// Row positions run from 112 to 112 + 4 * 34 = 248, with a gap of 4 between cards 30 high.
constexpr float kRowsTop = 112, kRowGap = 34;  // five rows clear of the Back button
constexpr float kRowWidth = 224, kRowHeight = 30;
constexpr engine::Color kRowFill{0.05f, 0.07f, 0.11f, 0.6f};
constexpr engine::Color kRowEdge{1, 1, 1, 0.18f};
constexpr engine::Color kTimeColor{1, 0.83f, 0.35f, 1};

}  // namespace

void chooseMyGhost(game::Game& game, const PersonalGhost& ghost, const std::string& cameFrom) {
    // Built from scratch and moved over the old challenge whole, so no field of an earlier
    // download lingers.
    game::ChosenChallenge chosen;
    chosen.carId = ghost.carId;
    chosen.playerSpot = race::otherGridSpot(ghost.startSpot);
    // A stored class index that names no class falls back to Sprint, so the challenge still has a
    // body to race.
    chosen.carClass = race::classFromIndex(ghost.carClass).value_or(race::CarClass::Sprint);
    chosen.carNumber = ghost.carNumber;
    chosen.ghostName = kOwnGhostName;
    chosen.ownGhost = true;
    chosen.recording = ghost.recording;
    chosen.backScene = cameFrom;
    game.g.challenge = std::move(chosen);
    // Must be false: true or never set would open the race in create mode, with the recorded car
    // hidden.
    game.g.online.createRace = false;
    game::store(game.scores, game::settings::TrackID, ghost.track);
    game::saveProgress(game, game::SaveKind::Setting);
}

MyGhostsScene::MyGhostsScene(game::Game& game) : MenuScreen(game), ghosts_(personalGhosts(game.config.dataDir)) {
    background();
    title("images/titlemyghosts.png");
    game::CoinHeader(*view_, game_.coins());
    if (ghosts_.empty()) {
        auto none = view_->make<engine::Text>("No ghosts yet. Finish an online race and your best run on its track "
                                              "waits here for you to race again.",
                                              13, engine::Color{1, 1, 1, 1}, true);
        none->setWrapWidth(380, engine::TextAlign::Center);
        none->x = 240;
        none->y = 180;
    }
    std::string traced = "my ghosts:";
    for (std::size_t i = 0; i < ghosts_.size(); ++i) {
        addRow(ghosts_[i], static_cast<int>(i));
        traced += " " + std::to_string(ghosts_[i].track) + " " + game::lapTimeText(ghosts_[i].seconds()) + ";";
    }
    game_.rt.trace(traced);
    auto back = [this] { leaveTo("multi"); };
    backButton(back);
    setBack(back);
}

void MyGhostsScene::addRow(const PersonalGhost& ghost, int index) {
    auto row = view_->make<engine::Group>();
    // Fills the left column first: index 7 lands in column 1, row 2, at x 356 and y 112 + 2 * 34 =
    // 180. The index must stay below 10, as there are only two columns.
    row->x = kColumnX[index / kRowsPerColumn];
    row->y = kRowsTop + kRowGap * static_cast<float>(index % kRowsPerColumn);
    auto card = row->make<engine::Rect>(kRowWidth, kRowHeight, kRowFill);
    card->stroke = kRowEdge;
    card->strokeWidth = 1;
    // Shared by the tap and the focus entry below, so both ways of choosing a row do the same.
    auto choose = [this, index] {
        leaveTo("multiracesettings", [this, index] { chooseMyGhost(game_, ghosts_[static_cast<std::size_t>(index)], "myghosts"); });
    };
    card->onTouch = [](const engine::TouchEvent&) { return true; };
    card->onTap = [choose](const engine::TapEvent&) {
        choose();
        return true;
    };
    focus_.add(card, choose);
    picture("images/track" + std::to_string(ghost.track) + "/track.png", 40, 24, -88, 0, row.get());
    picture("images/speedway" + std::to_string(ghost.track) + ".png", 80, 20, -24, 0, row.get());
    auto time = row->make<engine::Text>(game::lapTimeText(ghost.seconds()), 12, kTimeColor, true);
    time->anchorX = 0;
    time->x = 22;
    picture(racing::carPicture(ghost.carClass, ghost.carId), 28, 28, 98, 0, row.get());
}

}  // namespace ghost
