#include "champ/champ_settings_scene.h"

#include "game/coin_header.h"
#include "game/stored_settings.h"

namespace champ {

namespace {

constexpr float kPanelX = 122;
constexpr float kCarX = 350;
constexpr engine::Color kCaption{0.79f, 0.82f, 0.88f, 1};

}  // namespace

ChampSettingsScene::ChampSettingsScene(game::Game& game) : ChampScreen(game) {
    background();
    title("images/titlechampsettings.png");
    game::CoinHeader(*view_, game_.coins());
    picture("images/carbg.png", 200, 170, kPanelX, game::kPanelY + 2);
    buildCounter(heatLaps_, "images/nolaps1.png", game::kPanelY - 60);
    buildCounter(mainLaps_, "images/nolaps2.png", game::kPanelY + 16);
    showCar();
    button("images/butcontinue.png", 132, 44, 400, game::kBottomY, [this] {
        leaveTo("champstart", [this] {
            game::store(game_.scores, game::settings::ChampMode, true);
            game::saveProgress(game_, game::SaveKind::Setting);
        });
    });
    auto back = [this] { leaveTo("selectcar"); };
    backButton(back);
    setBack(back);
}

void ChampSettingsScene::buildCounter(Counter& counter, const char* labelPicture, float y) {
    counter.value = static_cast<int>(game::wholeSetting(game_.scores, counter.setting));
    picture(labelPicture, 170, 22, kPanelX, y);
    counter.text = label(std::to_string(counter.value), 26, engine::Color{0, 0, 0, 1}, kPanelX, y + 32, true);
    counter.down = button("images/butdown.png", 38, 38, kPanelX - 56, y + 32, [this, &counter] { change(counter, -1); });
    counter.up = button("images/butup.png", 38, 38, kPanelX + 56, y + 32, [this, &counter] { change(counter, +1); });
    change(counter, 0);
}

// A step of 0 only shows the value and dims the arrows at its limits.
void ChampSettingsScene::change(Counter& counter, int step) {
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

// The car the player has just chosen for the season.
void ChampSettingsScene::showCar() {
    auto championship = loadChampionship(game_.scores);
    if (!championship) return;
    picture("images/carbgc2.png", 130, 98, kCarX, game::kPanelY - 32);
    car(*championship, championship->playerCar, 88, kCarX, game::kPanelY - 32);
    auto about = label("Ten events, one on each track. The top four of each heat start the A-Main, and only "
                       "the A-Main scores points.",
                       11, kCaption, kCarX, game::kPanelY + 50);
    about->setWrapWidth(200, engine::TextAlign::Center);
}

}  // namespace champ
