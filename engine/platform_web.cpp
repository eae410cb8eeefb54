#include <emscripten.h>

#include "engine/platform.h"

namespace engine {

bool canQuit() { return false; }

void storageSaved() {
    // The copy is started by a timer, which fires only once the game has yielded at a frame's end.
    EM_ASM({ if (Module.cindertrackSaved) Module.cindertrackSaved(); });
}

void yieldToPage() { emscripten_sleep(0); }

void waitForLaterFiles() {
    // A package that never arrives (the network gone) is given up after two minutes: the pictures
    // it held are then reported missing, as any missing picture is.
    static bool waited = false;
    for (int ms = 0; !waited && ms < 120000; ms += 20) {
        waited = EM_ASM_INT({ return Module.cindertrackLater !== 'waiting'; });
        if (!waited) emscripten_sleep(20);
    }
    waited = true;
}

void showScreenKeyboard(bool shown) {
    EM_ASM({ if (Module.cindertrackKeyboard) Module.cindertrackKeyboard($0); }, shown);
}

}  // namespace engine
