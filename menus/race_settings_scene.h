#pragma once
#include <memory>
#include <string>

#include "game/settings_table.h"
#include "shop/upgrade_rows.h"

namespace menus {

// `racesettings`, the last screen before a single race: laps, opponents, the engine and tyre
// upgrades for this one race, and the start.
class RaceSettingsScene : public shop::UpgradeRowsScreen<game::MenuScreen> {
public:
    explicit RaceSettingsScene(game::Game& game);

private:
    struct Counter {
        explicit Counter(const game::Setting& setting)
            : setting(setting), low(static_cast<int>(setting.low)), high(static_cast<int>(setting.high)) {}
        const game::Setting& setting;
        int low, high;
        int value = 0;
        std::shared_ptr<engine::Text> text;
        std::shared_ptr<engine::Image> down, up;
    };

    void buildCounter(Counter& counter, const char* label, float y);
    void change(Counter& counter, int step);

    Counter laps_{game::settings::NoLapsSingle};
    Counter opponents_{game::settings::NoOppSingle};
};

}  // namespace menus
