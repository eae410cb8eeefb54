/*
 * Shows the choice between a new championship and the running one. The constructor reads the mode
 * flag and the stored championship once, and the button handlers act on those two members instead
 * of reading storage again. Continue needs both of them; New needs only the flag to decide whether
 * to ask first. Nothing here changes the stored championship: each choice just leaves for another
 * scene.
 */
#include "champ/start_champ_scene.h"

#include "game/coin_header.h"
#include "engine/alert.h"
#include "game/stored_settings.h"

namespace champ {

namespace {

constexpr float kDisabled = 0.3f;
constexpr engine::Color kCaption{0.79f, 0.82f, 0.88f, 1};

std::string className(const std::string& classCode) {
    if (classCode == "s") return "Midget cars";
    if (classCode == "m") return "Modifieds";
    if (classCode == "b") return "Late models";
    return "Sprint cars";
}

}  // namespace

StartChampScene::StartChampScene(game::Game& game)
    : ChampScreen(game),
      running_(game::flagSetting(game.scores, game::settings::ChampMode)),
      championship_(loadChampionship(game.scores)) {
    background();
    title("images/titlechamp.png");
    game::CoinHeader(*view_, game_.coins());
    button("images/butchamp1.png", 260, 56, 240, 140, [this] { newChampionship(); });
    auto next = button("images/butchamp2.png", 260, 56, 240, 206, [this] { continueChampionship(); });
    // The flag can be set while the stored keys are unreadable, so both are tested before the
    // optional is dereferenced.
    if (running_ && championship_) describe(*championship_);
    else next->alpha = kDisabled;
    auto back = [this] { leaveTo("menu"); };
    backButton(back);
    setBack(back);
}

// One line under Continue: which class, and how far the season has come.
void StartChampScene::describe(const Championship& championship) {
    // Completion is tested first because track then holds kSeasonOver, which is no event number.
    // Track 3 in session 2 reads as event 3 with ", A-Main" after it.
    std::string progress = championship.complete()
                               ? "season complete"
                               : "event " + std::to_string(championship.track) + " of " + std::to_string(kEvents) +
                                     (championship.session == 2 ? ", A-Main" : ", heats");
    label(className(championship.classCode) + ": " + progress, 12, kCaption, 240, 246);
}

void StartChampScene::newChampionship() {
    auto toGarage = [this] { leaveTo("selectcar", [this] { game_.g.mode = game::GameMode::Champ; }); };
    if (!running_) {
        toGarage();
        return;
    }
    engine::showAlert(game_.rt, "Overwrite previous game?",
                      "You currently have a championship running. Would you like to overwrite and start a new "
                      "championship?",
                      {"Yes", "Cancel"}, [toGarage](int answer) {
                          if (answer == 1) toGarage();
                      });
}

void StartChampScene::continueChampionship() {
    if (running_ && championship_) leaveTo(continueScene(*championship_));
}

}  // namespace champ
