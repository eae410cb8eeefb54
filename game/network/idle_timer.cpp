/*
 * Lets SDL's screen saver run or holds it off; a headless run only traces the request.
 */
#include "game/network/idle_timer.h"

#include <SDL.h>

namespace online {

void setIdleTimer(engine::Runtime& rt, bool on) {
    rt.trace(on ? "idle timer on" : "idle timer off");
    if (rt.headless()) return;
    if (on) SDL_EnableScreenSaver();
    else SDL_DisableScreenSaver();
}

}  // namespace online
