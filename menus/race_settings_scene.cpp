/*
 * Lays out the whole screen in the constructor; the back button and the scene's own back action
 * share one handler that returns to track selection.
 */
#include "menus/race_settings_scene.h"

namespace menus {

RaceSettingsScene::RaceSettingsScene(game::Game& game) : UpgradeRowsScreen(game) {
    takeUpgradesOff();

    background();
    title("images/titleracesettings.png");
    coinHeader();
    settingsPanel(laps_, "images/nolaps.png", opponents_, "images/noopp.png");
    upgradeRows(shop::kUpgradeColumnX);
    auto back = [this] { leaveTo("selecttrack"); };
    backButton(back);
    button("images/butstartrace.png", 140, 38, 400, game::kBottomY, [this] { leaveTo("loading"); });
    setBack(back);
}

}  // namespace menus
