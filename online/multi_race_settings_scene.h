#pragma once
#include <optional>
#include <string>

#include "app/coin_header.h"
#include "menus/menu_screen.h"

namespace online {

// `multiracesettings`, the last screen before an online race: the engine and tyre upgrades for
// that one race, and the start. An online race always has ten laps and one opponent.
class MultiRaceSettingsScene : public menus::MenuScreen {
public:
    explicit MultiRaceSettingsScene(app::Game& game);

private:
    struct Upgrade {
        std::string key;   // "EngineUpgrade" or "TyreUpgrade"
        std::string name;  // as the alert names it
        std::shared_ptr<engine::Image> buyButton;
    };
    void buildUpgrade(Upgrade& upgrade, const char* picturePath, float y);
    void buy(Upgrade& upgrade);
    std::string backScene() const;

    Upgrade engine_{"EngineUpgrade", "engine", nullptr};
    Upgrade tyre_{"TyreUpgrade", "tyre", nullptr};
    std::optional<app::CoinHeader> coinHeader_;
};

}  // namespace online
