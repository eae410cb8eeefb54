#include "app/back_key.h"

namespace app {

bool routeBackKey(game::SessionGlobals& globals, const engine::KeyEvent& event) {
    if (event.name != "back" && event.name != "menu") return false;
    if (event.down && event.name == "back" && globals.backFunc) {
        auto action = globals.backFunc;  // the action may change scene, which replaces backFunc
        action();
    }
    return true;
}

}  // namespace app
