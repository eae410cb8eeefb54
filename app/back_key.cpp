#include "app/back_key.h"

namespace app {

bool routeBackKey(game::SessionGlobals& globals, const game::ControlBindings& bindings, const engine::KeyEvent& event) {
    bool bound = bindings.binds(game::Control::Back, event);
    // A back key named by what it means (a script's "key back") or the device's own.
    bool deviceBack = event.name == "back" && (event.key.empty() || event.key == "AC Back");
    if (!bound && event.name != "back" && event.name != "menu") return false;
    if (event.down && !event.repeat && (bound || deviceBack) && globals.backFunc) {
        auto action = globals.backFunc;  // the action may change scene, which replaces backFunc
        action();
    }
    return true;
}

}  // namespace app
