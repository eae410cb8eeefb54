#pragma once
#include <memory>
#include <string>

#include "game/shop/upgrade_rows.h"

namespace menus {

// `racesettings`, the last screen before a single race: laps, opponents, the engine and tyre
// upgrades for this one race, and the start.
class RaceSettingsScene : public UpgradeRowsScreen<MenuScreen> {
public:
    explicit RaceSettingsScene(game::Game& game);

private:
    struct Counter {
        Counter(std::string key, int low, int high, int fallback)
            : key(std::move(key)), low(low), high(high), value(fallback) {}
        std::string key;
        int low, high;
        int value;  // the fallback until the stored value is read
        std::shared_ptr<engine::Text> text;
        std::shared_ptr<engine::Image> down, up;
    };

    void buildCounter(Counter& counter, const char* label, float y);
    void change(Counter& counter, int step);

    Counter laps_{"NoLapsSingle", 3, 30, 10};
    Counter opponents_{"NoOppSingle", 1, 9, 7};
};

}  // namespace menus
