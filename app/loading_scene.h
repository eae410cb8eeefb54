#pragma once
#include <string>

#include "app/game_scene.h"

namespace app {

// `loading` (before the race against computer cars) and `loading2` (before the online race):
// a picture that matches the control layout, then after two seconds the race, whatever is pressed.
class LoadingScene : public GameScene {
public:
    LoadingScene(Game& game, std::string raceScene);
};

}  // namespace app
