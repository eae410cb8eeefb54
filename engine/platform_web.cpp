#include <emscripten.h>

#include <algorithm>
#include <memory>

#include "engine/platform.h"
#include "engine/runtime.h"

namespace engine {

bool canQuit() { return false; }

void storageSaved() {
    // The copy is started by a timer, which fires only once the game has handed back the control
    // at a frame's end.
    EM_ASM({ if (Module.cindertrackSaved) Module.cindertrackSaved(); });
}

namespace {

struct MainLoop {
    Runtime& rt;
    std::function<bool()> tick;
    std::function<int()> finish;
};

// One frame of the browser: the ticks that fell due, then one picture.
void runFrame(void* arg) {
    auto* loop = static_cast<MainLoop*>(arg);
    if (loop->rt.displayFrame(loop->tick)) return;
    emscripten_cancel_main_loop();
    loop->finish();
    delete loop;
}

}  // namespace

int runMainLoop(Runtime& rt, std::function<bool()> tick, std::function<int()> finish) {
    auto loop = std::make_unique<MainLoop>(MainLoop{rt, std::move(tick), std::move(finish)});
    // 0 frames a second: the browser's own frame callback (requestAnimationFrame) sets the pace.
    // The loop is not simulated as endless: this returns, and the program's main with it.
    emscripten_set_main_loop_arg(runFrame, loop.release(), 0, 0);
    return 0;
}

bool laterFilesHere() {
    return EM_ASM_INT({
        if (Module.cindertrackLater === 'not asked' && Module.cindertrackFetchLater) Module.cindertrackFetchLater();
        // A package that cannot come (the network gone) holds nothing up: its pictures are then
        // reported missing, as any missing picture is.
        return Module.cindertrackLater !== 'waiting' && Module.cindertrackLater !== 'not asked';
    });
}

double firstScreenMilliseconds(double) {
    constexpr double kPageReadyMs = 1800, kLeastSeenMs = 700;
    return std::max(kLeastSeenMs, kPageReadyMs - emscripten_get_now());
}

void showScreenKeyboard(bool shown) {
    EM_ASM({ if (Module.cindertrackKeyboard) Module.cindertrackKeyboard($0); }, shown);
}

}  // namespace engine
