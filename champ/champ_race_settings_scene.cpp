#include "champ/champ_race_settings_scene.h"

#include "engine/alert.h"
#include "menus/purchases.h"

namespace champ {

namespace {

constexpr float kPanelX = 122;
constexpr float kUpgradeX = 350;
constexpr int kMoneyChannel = 5;

}  // namespace

ChampRaceSettingsScene::ChampRaceSettingsScene(app::Game& game) : ChampScreen(game) {
    auto back = [this] { leaveTo(game_.g.GameType == "Champ" ? "champstart" : "selecttrack"); };
    setBack(back);
    auto championship = loadChampionship(game_.scores);
    if (!championship || championship->complete()) {
        leaveForTheChampionship(championship ? "complete" : "missing");
        return;
    }
    // An upgrade counts for the one race this screen starts: every visit takes both off again.
    game_.scores.store("EngineUpgrade", 0);
    game_.scores.store("TyreUpgrade", 0);
    game_.scores.save();

    background();
    title("images/titleracesettings.png");
    coinHeader_.emplace(*view_, game_.coins());
    showEvent(*championship);
    buildUpgrade(engine_, "images/engine.png", menus::kPanelY - 40);
    buildUpgrade(tyre_, "images/tyre.png", menus::kPanelY + 34);
    backButton(back);
    button("images/butstartrace.png", 140, 38, 400, menus::kBottomY, [this] {
        leaveTo("loading", [this] { game_.g.GameType = "Champ"; });
    });
}

// The race to come: its track, which race of the event it is and its laps.
void ChampRaceSettingsScene::showEvent(const Championship& championship) {
    picture("images/carbg.png", 200, 170, kPanelX, menus::kPanelY + 2);
    picture("images/track" + std::to_string(championship.track) + "/track.png", 150, 88, kPanelX,
            menus::kPanelY - 28);
    bool heat = championship.session == 1;
    int laps = raceLaps(game_.scores, championship.session);
    label("Event " + std::to_string(championship.track) + " of " + std::to_string(kEvents), 15, kInk, kPanelX,
          menus::kPanelY + 32, true);
    label((heat ? "Heat 1, " : "A-Main, ") + std::to_string(laps) + " laps", 13, kInk, kPanelX, menus::kPanelY + 56);
}

void ChampRaceSettingsScene::buildUpgrade(Upgrade& upgrade, const char* picturePath, float y) {
    picture(picturePath, 220, 62, kUpgradeX, y);
    upgrade.buyButton = button("images/butbuynow.png", 66, 30, kUpgradeX + 66, y + 10, [this, &upgrade] { buy(upgrade); });
}

void ChampRaceSettingsScene::buy(Upgrade& upgrade) {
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

}  // namespace champ
