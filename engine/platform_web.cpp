#include <emscripten.h>

#include "engine/platform.h"

namespace engine {

bool canQuit() { return false; }

void storageSaved() {
    // The copy is started by a timer, which fires only once the game has yielded at a frame's end.
    EM_ASM({ if (Module.cindertrackSaved) Module.cindertrackSaved(); });
}

void yieldToPage() { emscripten_sleep(0); }

void showScreenKeyboard(bool shown) {
    EM_ASM({ if (Module.cindertrackKeyboard) Module.cindertrackKeyboard($0); }, shown);
}

}  // namespace engine
