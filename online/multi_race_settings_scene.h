#pragma once
#include <string>

#include "shop/upgrade_rows.h"

namespace online {

// `multiracesettings`, the last screen before an online race: the engine and tyre upgrades for
// that one race, and the start. An online race always has ten laps and one opponent. Before a
// challenge, Watch first shows the recorded race (`watchrace`).
class MultiRaceSettingsScene : public shop::UpgradeRowsScreen<game::MenuScreen> {
public:
    explicit MultiRaceSettingsScene(game::Game& game);

private:
    std::string backScene() const;
};

}  // namespace online
