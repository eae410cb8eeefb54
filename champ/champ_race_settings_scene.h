#pragma once
#include "champ/champ_screen.h"
#include "shop/upgrade_rows.h"

namespace champ {

// `champracesettings`, before each heat and A-Main: the engine and tyre upgrades for that one
// race and the start. The laps and the field come from the championship itself, which the
// panel on the left sums up.
class ChampRaceSettingsScene : public shop::UpgradeRowsScreen<ChampScreen> {
public:
    explicit ChampRaceSettingsScene(game::Game& game);

private:
    void showEvent(const Championship& championship);
};

}  // namespace champ
