#include "online/multi_race_settings_scene.h"

#include "engine/alert.h"
#include "menus/purchases.h"

namespace online {

namespace {

constexpr float kUpgradeX = 240;
constexpr int kMoneyChannel = 5;

}  // namespace

MultiRaceSettingsScene::MultiRaceSettingsScene(app::Game& game) : MenuScreen(game) {
    // An upgrade counts for the one race this screen starts: every visit takes both off again.
    game_.scores.store("EngineUpgrade", 0);
    game_.scores.store("TyreUpgrade", 0);
    game_.scores.save();

    background();
    title("images/titleracesettings.png");
    coinHeader_.emplace(*view_, game_.coins());
    buildUpgrade(engine_, "images/engine.png", menus::kPanelY - 40);
    buildUpgrade(tyre_, "images/tyre.png", menus::kPanelY + 34);
    auto back = [this] { leaveTo(backScene()); };
    backButton(back);
    const bool create = game_.g.CreateRace.value_or(false);
    button(create ? "images/butcreaterace.png" : "images/butstartrace.png", 140, 38, 400, menus::kBottomY,
           [this] { leaveTo("loading2"); });
    setBack(back);
}

// A new race goes back to its track; a downloaded one to the list it was chosen from.
std::string MultiRaceSettingsScene::backScene() const {
    if (game_.g.CreateRace.value_or(false)) return "selecttrack";
    return game_.g.GoBackMulti.value_or("multi");
}

void MultiRaceSettingsScene::buildUpgrade(Upgrade& upgrade, const char* picturePath, float y) {
    picture(picturePath, 220, 62, kUpgradeX, y);
    upgrade.buyButton = button("images/butbuynow.png", 66, 30, kUpgradeX + 66, y + 10, [this, &upgrade] { buy(upgrade); });
}

void MultiRaceSettingsScene::buy(Upgrade& upgrade) {
    switch (menus::buyUpgrade(game_.scores, upgrade.key)) {
    case menus::Purchase::Bought:
        game_.rt.trace("purchase upgrade " + upgrade.name);
        upgrade.buyButton->alpha = menus::kDimmed;
        playMoneySound(kMoneyChannel);
        coinHeader_->setCoins(game_.coins());
        break;
    case menus::Purchase::NotEnoughCoins:
        engine::showAlert(game_.rt, "OOPS! Not Enough Coins",
                          "OOPS! You do not have enough coins to get the " + upgrade.name +
                              " upgrade. Win some races to earn more coins",
                          {"OK"});
        break;
    case menus::Purchase::NotSaved:
        purchaseNotSaved();
        break;
    case menus::Purchase::AlreadyOwned:
    case menus::Purchase::NotForSale:
        break;
    }
}

}  // namespace online
