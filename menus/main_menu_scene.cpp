/*
 * Starts the game modes and changes the lasting settings from a panel that slides in over the same
 * screen. The mode buttons and the options panel are two groups that swap places by moving
 * sideways. Each setting has a copy in a member: a button changes the copy, stores and saves it,
 * and calls `showSettings` to bring the pictures into line. The scenes reached from here find the
 * chosen mode in the shared game state.
 */
#include "menus/main_menu_scene.h"

#include "game/sound_channels.h"
#include "engine/alert.h"
#include "engine/platform.h"
#include "game/stored_settings.h"

namespace menus {

namespace {

constexpr float kOptionsAway = -800;  // where the options panel waits, left of its place

// For example, "butdif" and level 2 give "images/butdif2.png", so the stored level has to be one
// that has a picture.
std::string levelPicture(const char* stem, int level) { return "images/" + std::string(stem) + std::to_string(level) + ".png"; }


}  // namespace

// The settings are read into the members before the body runs, since `buildOptions` picks its
// pictures from them.
MainMenuScene::MainMenuScene(game::Game& game)
    : game::MenuScreen(game),
      soundOn_(game.soundOn()),
      vibeOn_(game::flagSetting(game.scores, game::settings::VibeOn)),
      difficultyLevel_(static_cast<int>(game::wholeSetting(game.scores, game::settings::Difficulty))),
      cameraLevel_(static_cast<int>(game::wholeSetting(game.scores, game::settings::Camera))) {
    auto& audio = game_.rt.audio();
    // Coming back from another menu screen the music is still playing: let it run on.
    if (soundOn_ && !audio.isPlaying(game::kMusicChannel)) audio.play(game_.sounds.MenuMusic, game::kMusicChannel, true);

    background();
    picture("images/menubg.png", 480, 320, 240, 160);
    picture("images/title.png", 280, 64, 190, 78);
    game::CoinHeader(*view_, game_.coins());
    buildModes();
    buildSideButtons();
    buildOptions();
    // Where the program cannot close itself, this screen sets no back action of its own.
    if (engine::canQuit()) setBack([this] { confirmExit(); });
}

void MainMenuScene::buildModes() {
    modes_ = view_->make<engine::Group>();
    auto* modes = modes_.get();
    // A mode is set in the callback of `leaveTo`, as part of leaving. The single race and the shop
    // both lead to "selectcar", and the garage reads the mode in its constructor, so this value is
    // all that tells the two apart there.
    button("images/butchampionship.png", 170, 40, 110, 132, [this] {
        leaveTo("startchamp", [this] { game_.g.mode = game::GameMode::Champ; });
    }, modes);
    button("images/butsinglerace.png", 170, 40, 110, 178, [this] {
        leaveTo("selectcar", [this] { game_.g.mode = game::GameMode::Single; });
    }, modes);
    // The online mode leaves the game mode as it is: the lobby sets it itself.
    button("images/butmulti.png", 170, 40, 110, 224, [this] {
        // A stored user id of 0 leads to the sign-up, any other straight to the lobby.
        leaveTo(game::wholeSetting(game_.scores, game::settings::UserID) == 0 ? "signup" : "multi");
    }, modes);
    button("images/butshop.png", 82, 34, 66, 268, [this] {
        leaveTo("selectcar", [this] { game_.g.mode = game::GameMode::Shop; });
    }, modes);
    button("images/butsettings.png", 82, 34, 154, 268, [this] { openOptions(); }, modes);
}

void MainMenuScene::buildSideButtons() {
    button("images/butmore.png", 48, 48, 446, 134, [this] { leaveTo("more"); });
    button("images/butrate.png", 48, 48, 446, 190, [this] { game_.rt.openURL(game_.config.storePage); });
    button("images/butinfo.png", 48, 48, 446, 246, [this] { leaveTo("info"); });
}

void MainMenuScene::buildOptions() {
    options_ = view_->make<engine::Group>();
    // The controls below are placed where they belong once the panel is open; moving the whole
    // group hides them. One at 240 starts out at 240 - 800 = -560, left of the picture, and comes
    // into place when the group reaches 0.
    options_->x = kOptionsAway;
    auto* panel = options_.get();
    // Pictures of 180 x 60, shown at three quarters in two columns.
    constexpr float kW = 135, kH = 45, kLeft = 92, kRight = 240;
    button("images/butsoundon.png", kW, kH, kLeft, 134, [this] { toggleSound(); }, panel);
    // A plain picture made after its button, at the same place and size, so that it covers the
    // button when visible.
    soundOff_ = picture("images/butsoundoff.png", kW, kH, kLeft, 134, panel);
    button("images/butvibeon.png", kW, kH, kRight, 134, [this] { toggleVibration(); }, panel);
    vibeOff_ = picture("images/butvibeoff.png", kW, kH, kRight, 134, panel);
    difficulty_ = button(levelPicture("butdif", difficultyLevel_), kW, kH, kLeft, 184, [this] { cycleDifficulty(); }, panel);
    camera_ = button(levelPicture("camera", cameraLevel_), kW, kH, kRight, 184, [this] { cycleCamera(); }, panel);
    button("images/butcarnumber2.png", kW, kH, kLeft, 234, [this] { leaveTo("carnumber"); }, panel);
    button("images/butconfig.png", kW, kH, kRight, 234, [this] { leaveTo("butconfig"); }, panel);
    button("images/butmoreoptions.png", kW, kH, kRight, 284, [this] { leaveTo("moreoptions"); }, panel);
    button("images/butback.png", 90, 34, 58, game::kBottomY, [this] { closeOptions(); }, panel);
    // Touches four of the pictures made above, so it has to come after them.
    showSettings();
}

// The off pictures lie over the on pictures and let taps through to them.
void MainMenuScene::showSettings() {
    soundOff_->isVisible = !soundOn_;
    vibeOff_->isVisible = !vibeOn_;
    // Changing the path keeps the button and its handler, so the level can go on being cycled.
    difficulty_->path = levelPicture("butdif", difficultyLevel_);
    camera_->path = levelPicture("camera", cameraLevel_);
}

// Opening and closing in quick succession would leave two tweens pulling the same group to
// different places, so the old ones are cancelled first. Each group then carries on from wherever
// it is.
void MainMenuScene::openOptions() {
    game_.rt.tweens.cancelFor(modes_.get());
    game_.rt.tweens.cancelFor(options_.get());
    ease(modes_, game::toX(kOptionsAway));
    ease(options_, game::toX(0, 300));
}

void MainMenuScene::closeOptions() {
    game_.rt.tweens.cancelFor(modes_.get());
    game_.rt.tweens.cancelFor(options_.get());
    ease(options_, game::toX(kOptionsAway));
    ease(modes_, game::toX(0, 300));
}

void MainMenuScene::toggleSound() {
    soundOn_ = !soundOn_;
    game::store(game_.scores, game::settings::SoundOn, soundOn_);
    game::saveProgress(game_, game::SaveKind::Setting);
    // The constructor starts the music just when sound is on at entry, so switching it on here has
    // to start it too.
    if (soundOn_) game_.rt.audio().play(game_.sounds.MenuMusic, game::kMusicChannel, true);
    else game_.rt.audio().stop(0);
    showSettings();
}

void MainMenuScene::toggleVibration() {
    vibeOn_ = !vibeOn_;
    game::store(game_.scores, game::settings::VibeOn, vibeOn_);
    game::saveProgress(game_, game::SaveKind::Setting);
    // A short sample of what was just switched on; switching off stays still.
    if (vibeOn_) game_.rt.vibrate();
    showSettings();
}

void MainMenuScene::cycleDifficulty() {
    // Goes 1, 2, 3, 1: from 3 it gives 3 % 3 + 1 = 1, so 0 does not come up.
    difficultyLevel_ = difficultyLevel_ % 3 + 1;
    game::store(game_.scores, game::settings::Difficulty, difficultyLevel_);
    game::saveProgress(game_, game::SaveKind::Setting);
    showSettings();
}

void MainMenuScene::cycleCamera() {
    // The same round of 1 to 3 as for the difficulty.
    cameraLevel_ = cameraLevel_ % 3 + 1;
    game::store(game_.scores, game::settings::Camera, cameraLevel_);
    game::saveProgress(game_, game::SaveKind::Setting);
    showSettings();
}

// Asks before quitting, with one of two questions. A save is tried just when there are unsaved
// changes, and the warning appears if that try fails, so the reason it names belongs to a save
// refused a moment ago.
void MainMenuScene::confirmExit() {
    // One more try first; what still cannot be written is named before the player leaves.
    const bool unsaved = game_.scores.has_unsaved_changes() && !game_.scores.save();
    const std::string question =
        unsaved ? "Your latest progress could not be saved (" + game::refusalReason(game_.scores) +
                      ") and is lost if you exit now. Exit anyway?"
                : "Are you sure you would like to exit this game?";
    engine::showAlert(game_.rt, "Exit Game?", question, {"OK", "Cancel"},
                      [this](int choice) {
                          // Choice 1 is the first label, "OK"; another answer leaves the player in
                          // the menu.
                          if (choice == 1) game_.rt.requestQuit(0);
                      });
}

}  // namespace menus
