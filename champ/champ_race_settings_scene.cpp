/*
 * Prepares the next race of the stored championship: it sums up the event, offers the upgrades and
 * starts loading. The back action is set before the championship is checked, so it is there even
 * when the screen leaves at once for lack of a race to run.
 */
#include "champ/champ_race_settings_scene.h"

#include <string>

#include "game/settings_panel.h"

namespace champ {

namespace {

constexpr float kPanelX = game::kSettingsPanelX;

}  // namespace

ChampRaceSettingsScene::ChampRaceSettingsScene(game::Game& game) : UpgradeRowsScreen(game) {
    // The mode is looked up when the player goes back, not when the screen opens.
    auto back = [this] { leaveTo(game_.g.mode == game::GameMode::Champ ? "champstart" : "selecttrack"); };
    setBack(back);
    auto championship = loadChampionship(game_.scores);
    if (!championship || championship->complete()) {
        leaveForTheChampionship(championship ? "complete" : "missing");
        return;
    }
    takeUpgradesOff();

    background();
    title("images/titleracesettings.png");
    coinHeader();
    showEvent(*championship);
    upgradeRows(shop::kUpgradeColumnX);
    backButton(back);
    button("images/butstartrace.png", 140, 38, 400, game::kBottomY, [this] {
        // The mode becomes Champ through the action handed to leaveTo, so going back instead
        // leaves it as it was.
        leaveTo("loading", [this] { game_.g.mode = game::GameMode::Champ; });
    });
}

// The race to come: its track, which race of the event it is and its laps.
void ChampRaceSettingsScene::showEvent(const Championship& championship) {
    picture("images/carbg.png", 200, 170, kPanelX, game::kPanelY + 2);
    picture("images/track" + std::to_string(championship.track) + "/track.png", 150, 88, kPanelX,
            game::kPanelY - 28);
    // Session 1 is the heat and any other value counts as the A-Main, the same split raceLaps
    // makes between the two lap settings.
    bool heat = championship.session == 1;
    int laps = raceLaps(game_.scores, championship.session);
    label("Event " + std::to_string(championship.track) + " of " + std::to_string(kEvents), 15, kInk, kPanelX,
          game::kPanelY + 32, true);
    label((heat ? "Heat 1, " : "A-Main, ") + std::to_string(laps) + " laps", 13, kInk, kPanelX, game::kPanelY + 56);
}

}  // namespace champ
