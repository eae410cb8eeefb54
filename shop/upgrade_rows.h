#pragma once
#include <memory>
#include <string>
#include <utility>

#include "game/stored_settings.h"
#include "game/sound_channels.h"
#include "shop/purchase_screen.h"

namespace shop {

// Where the race settings screens put the upgrade rows, right of the settings panel.
constexpr float kUpgradeColumnX = 350;

// A race settings screen: the engine and tyre upgrades for the one race it starts, each a row of
// its picture (which shows the price) and a "buy now" button that, once bought, dims and carries
// a "BOUGHT" mark, so the row reads as fitted rather than merely unavailable.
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
        Upgrade(const game::Setting& setting, std::string name) : setting(setting), name(std::move(name)) {}
        const game::Setting& setting;  // EngineUpgrade or TyreUpgrade
        std::string name;  // as the trace and the alert name it
        std::shared_ptr<engine::Image> buyButton;
        std::shared_ptr<engine::Group> boughtMark;
    };
    void upgradeRow(Upgrade& upgrade, const char* picturePath, float x, float y);
    void buy(Upgrade& upgrade);

    static constexpr engine::Color kBoughtGreen{0.35f, 0.95f, 0.45f, 1};
    static constexpr engine::Color kBoughtPlate{0.07f, 0.2f, 0.11f, 1};
    Upgrade engine_{game::settings::EngineUpgrade, "engine"};
    Upgrade tyre_{game::settings::TyreUpgrade, "tyre"};
};

template <class Screen>
void UpgradeRowsScreen<Screen>::takeUpgradesOff() {
    auto& scores = this->game_.scores;
    game::store(scores, engine_.setting, 0);
    game::store(scores, tyre_.setting, 0);
    game::saveProgress(this->game_, game::SaveKind::Setting);
}

template <class Screen>
void UpgradeRowsScreen<Screen>::upgradeRows(float x) {
    upgradeRow(engine_, "images/engine.png", x, game::kPanelY - 40);
    upgradeRow(tyre_, "images/tyre.png", x, game::kPanelY + 34);
}

template <class Screen>
void UpgradeRowsScreen<Screen>::upgradeRow(Upgrade& upgrade, const char* picturePath, float x, float y) {
    this->picture(picturePath, 220, 62, x, y);
    upgrade.buyButton =
        this->button("images/butbuynow.png", 66, 30, x + 66, y + 10, [this, &upgrade] { buy(upgrade); });
    // Laid over the dimmed button, so its own "buy now" no longer shows through.
    upgrade.boughtMark = this->view_->template make<engine::Group>();
    upgrade.boughtMark->x = upgrade.buyButton->x;
    upgrade.boughtMark->y = upgrade.buyButton->y;
    upgrade.boughtMark->isVisible = false;
    auto plate = upgrade.boughtMark->template make<engine::Rect>(66, 30, kBoughtPlate);
    plate->stroke = kBoughtGreen;
    plate->strokeWidth = 1.5f;
    upgrade.boughtMark->template make<engine::Text>("BOUGHT", 12, kBoughtGreen, true);
}

template <class Screen>
void UpgradeRowsScreen<Screen>::buy(Upgrade& upgrade) {
    this->answerPurchase(buyUpgrade(this->game_.scores, std::string(upgrade.setting.name)), "purchase upgrade " + upgrade.name,
                         game::kUpgradeBoughtChannel,
                         "OOPS! You do not have enough coins to get the " + upgrade.name +
                             " upgrade. Win some races to earn more coins",
                         [&upgrade] {
                             upgrade.buyButton->alpha = game::kDimmed;
                             upgrade.boughtMark->isVisible = true;
                         });
}

}  // namespace shop
