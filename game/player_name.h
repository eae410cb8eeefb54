#pragma once
// The game takes the player-name rule of the race service: a name it keeps or shows is one the
// service would take.
#include "base/player_name.h"

namespace game {

using base::isPlainText, base::isPlayerName, base::kLongestPlayerName;

}  // namespace game
