#pragma once
#include "game/game.h"
#include "game/sound_channels.h"

namespace game {


// Sets the music channel to the stored music volume and every other channel to the stored
// effects volume; what is playing changes at once.
void applyVolumes(Game& game);

}  // namespace game
