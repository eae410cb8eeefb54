#include "online/multi_race_settings_scene.h"

#include "network/idle_timer.h"

namespace online {

namespace {

constexpr float kUpgradeX = 240;  // no settings panel here, so the rows take the middle

}  // namespace

MultiRaceSettingsScene::MultiRaceSettingsScene(game::Game& game) : UpgradeRowsScreen(game) {
    takeUpgradesOff();

    background();
    title("images/titleracesettings.png");
    coinHeader();
    upgradeRows(kUpgradeX);
    auto back = [this] {
        // A downloaded race kept the screen awake for racing it; going back races nothing.
        leaveTo(backScene(), [this] { network::setIdleTimer(game_.rt, true); });
    };
    backButton(back);
    const bool create = game_.g.online.createRace.value_or(false);
    button(create ? "images/butcreaterace.png" : "images/butstartrace.png", 140, 38, 400, game::kBottomY,
           [this] { leaveTo("loading2"); });
    // A race to be challenged can be watched first.
    if (!create) button("images/butwatch.png", 120, 34, 250, game::kBottomY, [this] { leaveTo("watchrace"); });
    setBack(back);
}

// A new race goes back to its track; a downloaded one to the list it was chosen from.
std::string MultiRaceSettingsScene::backScene() const {
    if (game_.g.online.createRace.value_or(false)) return "selecttrack";
    return game_.g.challenge.backScene.value_or("multi");
}

}  // namespace online
