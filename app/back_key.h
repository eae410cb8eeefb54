#pragma once
#include "game/session_globals.h"
#include "engine/input.h"

namespace app {

// The device back-key rule: "back" going down calls the shown scene's `backFunc`; "back" and
// "menu" are always reported as handled (the back key never leaves the game by itself), every
// other key is left to whoever else listens.
bool routeBackKey(game::SessionGlobals& globals, const engine::KeyEvent& event);

}  // namespace app
