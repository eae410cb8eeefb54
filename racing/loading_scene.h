#pragma once
#include <string>

#include "game/game_scene.h"

namespace racing {

// `loading` (before the race against computer cars) and `loading2` (before the online race):
// a picture that matches the control layout, then after two seconds the race, whatever is pressed.
class LoadingScene : public game::GameScene {
public:
    LoadingScene(game::Game& game, std::string raceScene);

private:
    void startRace(const std::string& raceScene);
};

}  // namespace racing
