#pragma once
#include "game/settings_panel.h"
#include "game/settings_table.h"
#include "shop/upgrade_rows.h"

namespace menus {

// `racesettings`, the last screen before a single race: laps, opponents, the engine and tyre
// upgrades for this one race, and the start.
class RaceSettingsScene : public shop::UpgradeRowsScreen<game::SettingsPanelScreen<game::MenuScreen>> {
public:
    explicit RaceSettingsScene(game::Game& game);

private:
    game::SettingCounter laps_{game::settings::NoLapsSingle};
    game::SettingCounter opponents_{game::settings::NoOppSingle};
};

}  // namespace menus
