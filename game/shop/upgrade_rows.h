#pragma once
#include <memory>
#include <string>
#include <utility>

#include "game/shop/purchase_screen.h"

namespace menus {

// Where the race settings screens with a settings panel at the left put it and the upgrade rows.
constexpr float kSettingsPanelX = 122;
constexpr float kUpgradeColumnX = 350;

// A race settings screen: the engine and tyre upgrades for the one race it starts, each a row of
// its picture (which shows the price) and a "buy now" button that dims once bought.
template <class Screen>
class UpgradeRowsScreen : public PurchaseScreen<Screen> {
protected:
    explicit UpgradeRowsScreen(game::Game& game) : PurchaseScreen<Screen>(game) {}

    // An upgrade counts for the one race this screen starts: every visit takes both off again.
    void takeUpgradesOff();
    // The engine row above the tyre row, the pictures centred at x = `x`.
    void upgradeRows(float x);

private:
    struct Upgrade {
        Upgrade(std::string key, std::string name) : key(std::move(key)), name(std::move(name)) {}
        std::string key;   // "EngineUpgrade" or "TyreUpgrade"
        std::string name;  // as the trace and the alert name it
        std::shared_ptr<engine::Image> buyButton;
    };
    void upgradeRow(Upgrade& upgrade, const char* picturePath, float x, float y);
    void buy(Upgrade& upgrade);

    static constexpr int kMoneyChannel = 5;
    Upgrade engine_{"EngineUpgrade", "engine"};
    Upgrade tyre_{"TyreUpgrade", "tyre"};
};

template <class Screen>
void UpgradeRowsScreen<Screen>::takeUpgradesOff() {
    auto& scores = this->game_.scores;
    scores.store(engine_.key, 0);
    scores.store(tyre_.key, 0);
    game::saveProgress(this->game_, game::SaveKind::Setting);
}

template <class Screen>
void UpgradeRowsScreen<Screen>::upgradeRows(float x) {
    upgradeRow(engine_, "images/engine.png", x, kPanelY - 40);
    upgradeRow(tyre_, "images/tyre.png", x, kPanelY + 34);
}

template <class Screen>
void UpgradeRowsScreen<Screen>::upgradeRow(Upgrade& upgrade, const char* picturePath, float x, float y) {
    this->picture(picturePath, 220, 62, x, y);
    upgrade.buyButton =
        this->button("images/butbuynow.png", 66, 30, x + 66, y + 10, [this, &upgrade] { buy(upgrade); });
}

template <class Screen>
void UpgradeRowsScreen<Screen>::buy(Upgrade& upgrade) {
    this->answerPurchase(buyUpgrade(this->game_.scores, upgrade.key), "purchase upgrade " + upgrade.name,
                         kMoneyChannel,
                         "OOPS! You do not have enough coins to get the " + upgrade.name +
                             " upgrade. Win some races to earn more coins",
                         [&upgrade] { upgrade.buyButton->alpha = kDimmed; });
}

}  // namespace menus
