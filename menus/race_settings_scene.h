#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/coin_header.h"
#include "menus/menu_screen.h"

namespace menus {

// `racesettings`, the last screen before a single race: laps, opponents, the engine and tyre
// upgrades for this one race, and the start.
class RaceSettingsScene : public MenuScreen {
public:
    explicit RaceSettingsScene(app::Game& game);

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
    struct Upgrade {
        Upgrade(std::string key, std::string name) : key(std::move(key)), name(std::move(name)) {}
        std::string key;   // "EngineUpgrade" or "TyreUpgrade"
        std::string name;  // as the alert names it
        std::shared_ptr<engine::Image> buyButton;
    };

    void buildCounter(Counter& counter, const char* label, float y);
    void change(Counter& counter, int step);
    void buildUpgrade(Upgrade& upgrade, const char* picturePath, float y);
    void buy(Upgrade& upgrade);

    Counter laps_{"NoLapsSingle", 3, 30, 10};
    Counter opponents_{"NoOppSingle", 1, 9, 7};
    Upgrade engine_{"EngineUpgrade", "engine"};
    Upgrade tyre_{"TyreUpgrade", "tyre"};
    std::optional<app::CoinHeader> coinHeader_;
};

}  // namespace menus
