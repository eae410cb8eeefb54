#pragma once
#include "game/game.h"

namespace game {

constexpr int kMusicChannel = 2;  // the menu music's channel; every other channel plays effects

// Sets the music channel to the stored music volume and every other channel to the stored
// effects volume; what is playing changes at once.
void applyVolumes(Game& game);

}  // namespace game
