#pragma once
#include "game/game.h"

namespace app {

// Registers every scene of the game with the scene manager, by name.
void registerScenes(game::Game& game);

}  // namespace app
