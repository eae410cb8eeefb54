#pragma once
#include "game/game_scene.h"

namespace promo {

// `ad`: the three-second break between every race and its results. It may show an interstitial,
// then hides the banner, shows it again unless the next scene is a race, and opens `ads.sceneAfterBreak`.
// The back key does nothing here.
class AdBreakScene : public game::GameScene {
public:
    static constexpr double kBreakMs = 3000;
    explicit AdBreakScene(game::Game& game);
};

}  // namespace promo
