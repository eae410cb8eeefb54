#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/coin_header.h"
#include "champ/champ_screen.h"

namespace champ {

// `champracesettings`, before each heat and A-Main: the engine and tyre upgrades for that one
// race and the start. The laps and the field come from the championship itself, which the
// panel on the left sums up.
class ChampRaceSettingsScene : public ChampScreen {
public:
    explicit ChampRaceSettingsScene(app::Game& game);

private:
    struct Upgrade {
        Upgrade(std::string key, std::string name) : key(std::move(key)), name(std::move(name)) {}
        std::string key;   // "EngineUpgrade" or "TyreUpgrade"
        std::string name;  // as the alert names it
        std::shared_ptr<engine::Image> buyButton;
    };
    void showEvent(const Championship& championship);
    void buildUpgrade(Upgrade& upgrade, const char* picturePath, float y);
    void buy(Upgrade& upgrade);

    Upgrade engine_{"EngineUpgrade", "engine"};
    Upgrade tyre_{"TyreUpgrade", "tyre"};
    std::optional<app::CoinHeader> coinHeader_;
};

}  // namespace champ
