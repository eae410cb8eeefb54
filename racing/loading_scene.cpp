#include "racing/loading_scene.h"

#include "game/backdrop.h"
#include "game/controls_help.h"
#include "engine/platform.h"
#include "game/stored_settings.h"

namespace racing {

LoadingScene::LoadingScene(game::Game& game, std::string raceScene) : game::GameScene(game) {
    game::addBackdrop(*view_, game.rt.screen());
    auto card = view_->make<engine::Image>(game::controlLayout(game.scores) == 1 ? "images/loading.png" : "images/loading2.png", 300, 150);
    card->x = 240;
    card->y = 160;
    // Below the touch help of the card: the keys and pad buttons as they are bound.
    game::addControlsHelp(game.rt, this, *view_, game.bindings, 240, 268, 460);
    setBack([] {});
    after(2000, [this, raceScene] { startRace(raceScene); });
}

// A web page may still be fetching the tracks' ground pictures: the card stays until they are there.
void LoadingScene::startRace(const std::string& raceScene) {
    constexpr double kLookAgainMs = 100;
    if (!engine::laterFilesHere()) {
        after(kLookAgainMs, [this, raceScene] { startRace(raceScene); });
        return;
    }
    game_.rt.audio().stop(0);
    if (game_.HideAds) game_.HideAds();
    gotoScene(raceScene);
}

}  // namespace racing
