#include "menus/race_settings_scene.h"

#include <algorithm>

#include "engine/alert.h"
#include "menus/purchases.h"

namespace menus {

namespace {

constexpr float kPanelX = 122;
constexpr float kUpgradeX = 350;
constexpr int kMoneyChannel = 5;

}  // namespace

RaceSettingsScene::RaceSettingsScene(app::Game& game) : MenuScreen(game) {
    // An upgrade counts for the one race this screen starts: every visit takes both off again.
    game_.scores.store("EngineUpgrade", 0);
    game_.scores.store("TyreUpgrade", 0);
    game_.scores.save();

    background();
    title("images/titleracesettings.png");
    coinHeader_.emplace(*view_, game_.coins());
    picture("images/carbg.png", 200, 170, kPanelX, kPanelY + 2);
    buildCounter(laps_, "images/nolaps.png", kPanelY - 60);
    buildCounter(opponents_, "images/noopp.png", kPanelY + 16);
    buildUpgrade(engine_, "images/engine.png", kPanelY - 40);
    buildUpgrade(tyre_, "images/tyre.png", kPanelY + 34);
    auto back = [this] { leaveTo("selecttrack"); };
    backButton(back);
    button("images/butstartrace.png", 140, 38, 400, kBottomY, [this] { leaveTo("loading"); });
    setBack(back);
}

void RaceSettingsScene::buildCounter(Counter& counter, const char* label, float y) {
    counter.value = std::clamp(static_cast<int>(game_.scores.number(counter.key).value_or(counter.value)), counter.low,
                               counter.high);
    picture(label, 170, 22, kPanelX, y);
    counter.text = view_->make<engine::Text>(std::to_string(counter.value), 26, engine::Color{0, 0, 0, 1}, true);
    counter.text->x = kPanelX;
    counter.text->y = y + 32;
    counter.down = button("images/butdown.png", 38, 38, kPanelX - 56, y + 32, [this, &counter] { change(counter, -1); });
    counter.up = button("images/butup.png", 38, 38, kPanelX + 56, y + 32, [this, &counter] { change(counter, +1); });
    change(counter, 0);
}

// A step of 0 only shows the value and dims the buttons at its bounds.
void RaceSettingsScene::change(Counter& counter, int step) {
    int next = counter.value + step;
    if (next < counter.low || next > counter.high) return;
    if (step != 0) {
        counter.value = next;
        game_.scores.store(counter.key, next);
        game_.scores.save();
    }
    counter.text->setText(std::to_string(counter.value));
    counter.down->alpha = counter.value == counter.low ? kDimmed : 1.0f;
    counter.up->alpha = counter.value == counter.high ? kDimmed : 1.0f;
}

void RaceSettingsScene::buildUpgrade(Upgrade& upgrade, const char* picturePath, float y) {
    picture(picturePath, 220, 62, kUpgradeX, y);
    upgrade.buyButton = button("images/butbuynow.png", 66, 30, kUpgradeX + 66, y + 10, [this, &upgrade] { buy(upgrade); });
}

void RaceSettingsScene::buy(Upgrade& upgrade) {
    switch (buyUpgrade(game_.scores, upgrade.key)) {
    case Purchase::Bought:
        game_.rt.trace("purchase upgrade " + upgrade.name);
        upgrade.buyButton->alpha = kDimmed;
        playMoneySound(kMoneyChannel);
        coinHeader_->setCoins(game_.coins());
        break;
    case Purchase::NotEnoughCoins:
        engine::showAlert(game_.rt, "OOPS! Not Enough Coins",
                          "OOPS! You do not have enough coins to get the " + upgrade.name +
                              " upgrade. Win some races to earn more coins",
                          {"OK"});
        break;
    case Purchase::NotSaved:
        purchaseNotSaved();
        break;
    case Purchase::AlreadyOwned:
    case Purchase::NotForSale:
        break;
    }
}

}  // namespace menus
