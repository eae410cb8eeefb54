#pragma once
#include "champ/champ_screen.h"
#include "game/settings_panel.h"
#include "game/settings_table.h"

namespace champ {

// `champsettings`, after the car has been chosen: the laps of the heats and of the A-Mains,
// each stored as it changes. Continue confirms the championship (`ChampMode`).
class ChampSettingsScene : public game::SettingsPanelScreen<ChampScreen> {
public:
    explicit ChampSettingsScene(game::Game& game);

private:
    void showCar();

    game::SettingCounter heatLaps_{game::settings::NoLapsChamp1};
    game::SettingCounter mainLaps_{game::settings::NoLapsChamp2};
};

}  // namespace champ
