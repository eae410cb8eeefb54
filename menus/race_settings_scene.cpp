#include "menus/race_settings_scene.h"

#include "game/stored_settings.h"

namespace menus {

RaceSettingsScene::RaceSettingsScene(game::Game& game) : UpgradeRowsScreen(game) {
    takeUpgradesOff();

    background();
    title("images/titleracesettings.png");
    coinHeader();
    picture("images/carbg.png", 200, 170, shop::kSettingsPanelX, game::kPanelY + 2);
    buildCounter(laps_, "images/nolaps.png", game::kPanelY - 60);
    buildCounter(opponents_, "images/noopp.png", game::kPanelY + 16);
    upgradeRows(shop::kUpgradeColumnX);
    auto back = [this] { leaveTo("selecttrack"); };
    backButton(back);
    button("images/butstartrace.png", 140, 38, 400, game::kBottomY, [this] { leaveTo("loading"); });
    setBack(back);
}

void RaceSettingsScene::buildCounter(Counter& counter, const char* label, float y) {
    counter.value = static_cast<int>(game::wholeSetting(game_.scores, counter.setting));
    picture(label, 170, 22, shop::kSettingsPanelX, y);
    counter.text = view_->make<engine::Text>(std::to_string(counter.value), 26, engine::Color{0, 0, 0, 1}, true);
    counter.text->x = shop::kSettingsPanelX;
    counter.text->y = y + 32;
    counter.down = button("images/butdown.png", 38, 38, shop::kSettingsPanelX - 56, y + 32,
                          [this, &counter] { change(counter, -1); });
    counter.up = button("images/butup.png", 38, 38, shop::kSettingsPanelX + 56, y + 32,
                        [this, &counter] { change(counter, +1); });
    change(counter, 0);
}

// A step of 0 only shows the value and dims the buttons at its bounds.
void RaceSettingsScene::change(Counter& counter, int step) {
    int next = counter.value + step;
    if (next < counter.low || next > counter.high) return;
    if (step != 0) {
        counter.value = next;
        game::store(game_.scores, counter.setting, next);
        game::saveProgress(game_, game::SaveKind::Setting);
    }
    counter.text->setText(std::to_string(counter.value));
    counter.down->alpha = counter.value == counter.low ? game::kDimmed : 1.0f;
    counter.up->alpha = counter.value == counter.high ? game::kDimmed : 1.0f;
}

}  // namespace menus
