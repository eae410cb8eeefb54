#pragma once
#include "app/game.h"

namespace app {

// Registers every scene of the game with the scene manager, by name.
void registerScenes(Game& game);

}  // namespace app
