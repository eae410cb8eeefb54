#pragma once
#include "engine/input.h"
#include "game/control_bindings.h"
#include "game/session_globals.h"

namespace app {

// The back-key rule: a key or button bound to Back, or the device's own back key, going down calls
// the shown scene's `backFunc`, once per press (auto-repeats never count). Whatever the menus call
// "back" or "menu" is always reported as handled (the back key never leaves the game by itself);
// every other key is left to whoever else listens.
bool routeBackKey(game::SessionGlobals& globals, const game::ControlBindings& bindings, const engine::KeyEvent& event);

}  // namespace app
