#pragma once
#include <memory>

#include "game/coin_header.h"
#include "game/menu_screen.h"

namespace menus {

// `menu`: the game modes, the options panel with the lasting settings, the side buttons, and the
// exit dialog on the back key.
class MainMenuScene : public game::MenuScreen {
public:
    explicit MainMenuScene(game::Game& game);

private:
    void buildModes();
    void buildSideButtons();
    void buildOptions();
    void openOptions();
    void closeOptions();
    void toggleSound();
    void toggleVibration();
    void cycleDifficulty();
    void cycleCamera();
    void showSettings();
    void confirmExit();

    std::shared_ptr<engine::Group> modes_, options_;
    std::shared_ptr<engine::Image> soundOff_, vibeOff_, difficulty_, camera_;
    bool soundOn_, vibeOn_;
    int difficultyLevel_, cameraLevel_;
};

}  // namespace menus
