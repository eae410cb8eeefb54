/*
 * Lets the player set the season's lap counts and confirm the championship. The two counters are
 * members handed to the settings panel, and showCar adds the chosen car beside it. Continue is the
 * step that turns the championship on.
 */
#include "champ/champ_settings_scene.h"

#include "game/coin_header.h"
#include "game/stored_settings.h"

namespace champ {

namespace {

constexpr float kCarX = 350;
constexpr engine::Color kCaption{0.79f, 0.82f, 0.88f, 1};

}  // namespace

ChampSettingsScene::ChampSettingsScene(game::Game& game) : SettingsPanelScreen(game) {
    background();
    title("images/titlechampsettings.png");
    // Not kept, because the balance shown here does not change while the screen is open.
    game::CoinHeader(*view_, game_.coins());
    settingsPanel(heatLaps_, "images/nolaps1.png", mainLaps_, "images/nolaps2.png");
    showCar();
    button("images/butcontinue.png", 132, 44, 400, game::kBottomY, [this] {
        leaveTo("champstart", [this] {
            // canContinue asks for this flag as well as a valid championship, so going back
            // without Continue does not confirm the season.
            game::store(game_.scores, game::settings::ChampMode, true);
            game::saveProgress(game_, game::SaveKind::Setting);
        });
    });
    auto back = [this] { leaveTo("selectcar"); };
    backButton(back);
    setBack(back);
}

// The car the player has just chosen for the season.
void ChampSettingsScene::showCar() {
    auto championship = loadChampionship(game_.scores);
    // Without a valid championship the car and its text are left out, while the lap settings and
    // buttons still work.
    if (!championship) return;
    picture("images/carbgc2.png", 130, 98, kCarX, game::kPanelY - 32);
    car(*championship, championship->playerCar, 88, kCarX, game::kPanelY - 32);
    auto about = label("Ten events, one on each track. The top four of each heat start the A-Main, and only "
                       "the A-Main scores points.",
                       11, kCaption, kCarX, game::kPanelY + 50);
    about->setWrapWidth(200, engine::TextAlign::Center);
}

}  // namespace champ
