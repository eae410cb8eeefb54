#include "engine/window.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include <SDL_image.h>

#include "engine/gamepads.h"
#include "engine/runtime.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <unistd.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

namespace {

// A window whose title bar lies on no display could never be dragged back into view.
bool onSomeDisplay(int x, int y, int width) {
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        SDL_Rect titleBar{x, y, width, 32}, seen;
        // The strip must show at least 64 units of width; one row of its height is enough. On a
        // display spanning 0 to 1920, a 960 wide window at x = 1860 shows 60 and is refused, while
        // x = 1800 shows 120 and passes.
        if (SDL_IntersectRect(&bounds, &titleBar, &seen) && seen.w >= 64) return true;
    }
    return false;
}

// Without a display SDL picks a driver whose windows nobody sees; only asked for by name
// (SDL_VIDEODRIVER=dummy) is such a window wanted.
bool fellBackToNoDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!driver || (asked && *asked)) return false;
    const std::string name = driver;
    return name == "offscreen" || name == "dummy" || name == "evdev";
}

// Mesa's software renderer draws with a thread for each core; handing the tiles of a picture to
// that many threads and waiting for them costs more CPU than they save on this game's pictures.
// Two keep a picture at 1920 x 1080 well inside a display's picture time for less CPU in all.
// Read when the renderer is made; a count the user set stays.
void fewerSoftwareRendererThreads() {
    if (SDL_GetCPUCount() > 2) SDL_setenv("LP_NUM_THREADS", "2", 0);
}

// Whether a graphics processor draws GL here. On Linux one shows as a render node the user may
// open (or NVIDIA's own device); looking for it loads no GL library. Mesa told to draw in software
// (LIBGL_ALWAYS_SOFTWARE) counts as none.
bool machineHasGpu() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    if (const char* software = SDL_getenv("LIBGL_ALWAYS_SOFTWARE")) {
        const std::string told = software;
        if (!told.empty() && told != "0" && told != "false" && told != "no" && told != "n") return false;
    }
    if (access("/dev/nvidiactl", R_OK | W_OK) == 0) return true;
    std::error_code ignored;
    for (const auto& node : std::filesystem::directory_iterator("/dev/dri", ignored))
        if (node.path().filename().string().rfind("renderD", 0) == 0 && access(node.path().c_str(), R_OK | W_OK) == 0)
            return true;
    return false;
#else
    return true;
#endif
}

// SDL's own renderer draws straight into the window's picture in shared memory. Where GL would be
// Mesa's software renderer it costs a fraction of the CPU a picture and leaves Mesa and LLVM
// unloaded, so it is the choice on a machine without a graphics processor; CT2_RENDERER=gl or
// =software chooses either anywhere.
bool softwareRendererChosen() {
    const char* chosen = SDL_getenv("CT2_RENDERER");
    if (chosen && SDL_strcmp(chosen, "software") == 0) return true;
    if (chosen && SDL_strcmp(chosen, "gl") == 0) return false;
    return !machineHasGpu();
}

// With SDL's own renderer the pictures live in the process's memory, and large ones (the ground's,
// a screen's) are made and freed as scenes change. glibc would keep each freed one in its heap for
// reuse, where they fragment and the peak grows from race to race; from this size on each block
// gets a mapping of its own, returned when freed.
void largeBlocksMappedApart() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

// SDL's own renderer says it waits for the display when asked to, but only copies the picture to
// the window; a copy that takes long (1920 x 1080) would pass for that wait, and the game would
// draw as fast as it can. The pacer waits instead.
bool softwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// The renderer turns mouse positions into its logical points, whose origin is the screen's
// top-left corner; the game's content coordinates may begin beside or above it.
Point toContent(const Runtime& runtime, float x, float y) { return {x + runtime.screen().left, y + runtime.screen().top}; }

}  // namespace

Window::Window(const WindowSetup& setup) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (!setup.appId.empty()) {
        // The video drivers read these from the environment.
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", setup.appId.c_str(), 1);
        SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", setup.appId.c_str(), 1);
    }
    fewerSoftwareRendererThreads();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    if (fellBackToNoDisplay()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        throw std::runtime_error("cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                                 "--headless runs without one");
    }
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (setup.x && setup.y && onSomeDisplay(*setup.x, *setup.y, setup.width)) {
        x = *setup.x;
        y = *setup.y;
    }
    // A size left on a larger screen is cut down to this one's.
    int width = setup.width, height = setup.height;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        width = std::min(width, usable.w);
        height = std::min(height, usable.h);
    }
    window_ = SDL_CreateWindow("Cindertrack 2", x, y, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    if (!setup.icon.empty())
        if (SDL_Surface* icon = IMG_Load(setup.icon.string().c_str())) {
            SDL_SetWindowIcon(window_, icon);
            SDL_FreeSurface(icon);
        }
    // Opened windowed first, so that leaving full screen later gives back this size, not the desktop's.
    if (setup.fullscreen) setFullscreen(true);
    SDL_SetWindowMinimumSize(window_, 240, 160);
    const Uint32 vsync = setup.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (softwareRendererChosen()) {
        // Without this, SDL makes a GL context just to ask whether the window's picture would be
        // faster through GL, which loads the very libraries this choice leaves out.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        largeBlocksMappedApart();
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | vsync);
    }
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
    SDL_RendererInfo info;
    vsync_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) &&
             !softwareRenderer(renderer_);
    gamepads_ = std::make_unique<Gamepads>();
}

std::string Window::rendererName() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "unknown";
}

Window::~Window() {
    // Teardown runs against the order of creation: gamepads go while the controller subsystem is
    // still up, and the renderer goes before the window it draws in.
    gamepads_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

void Window::toggleFullscreen() { setFullscreen(!fullscreen()); }

void Window::setFullscreen(bool on) {
    // Besides saving work, this keeps a second call with true from overwriting windowed_ with the
    // full-screen size.
    if (on == fullscreen()) return;
    // Must be read before the switch, since placement() reports the desktop's size afterwards.
    if (on) windowed_ = placement();
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Without a window manager to restore it, the window would keep the desktop's size.
    if (!on) {
        SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
}

bool Window::fullscreen() const { return SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP; }

// The pacer waits for the display's picture time itself while vsync is off or refused.
void Window::setVsync(bool on) {
    vsync_ = SDL_RenderSetVSync(renderer_, on ? 1 : 0) == 0 && on && !softwareRenderer(renderer_);
}

WindowPlacement Window::placement() const {
    WindowPlacement p;
    SDL_GetWindowPosition(window_, &p.x, &p.y);
    SDL_GetWindowSize(window_, &p.width, &p.height);
    return p;
}

void Window::raise() {
    // Raising alone does not bring back a minimised window, so it is restored first.
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
}

void Window::handleKey(Runtime& runtime, const SDL_KeyboardEvent& key) {
    if (key.keysym.sym == SDLK_F11) {
        // Repeats are ignored, or holding F11 would flip the mode again and again. The return also
        // covers its release, so the runtime gets no key event for F11.
        if (key.type == SDL_KEYDOWN && !key.repeat) runtime.toggleFullscreen();
        return;
    }
    KeyEvent event;
    // The name comes from the key symbol, not the scancode, so it follows the player's keyboard
    // layout. Keys that keyboardEvent() rejects are dropped.
    if (keyboardEvent(SDL_GetKeyName(key.keysym.sym), key.type == SDL_KEYDOWN, key.repeat != 0, event)) runtime.key(event);
}

void Window::pollEvents(Runtime& runtime) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: runtime.requestQuit(0); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) runtime.focusChanged(false);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    runtime.focusChanged(true);
                    gamepads_->resync(runtime);
                }
                if (e.window.event == SDL_WINDOWEVENT_LEAVE) runtime.pointerLeft();
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    needsRedraw_ = true;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: handleKey(runtime, e.key); break;
            case SDL_TEXTINPUT: runtime.text(e.text.text); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    Point p = toContent(runtime, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                    runtime.touch({0, e.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::Began : TouchPhase::Ended, p.x, p.y});
                }
                break;
            case SDL_MOUSEMOTION: {
                Point p = toContent(runtime, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                if (e.motion.which != SDL_TOUCH_MOUSEID) runtime.pointerMoved(p.x, p.y);
                if (e.motion.state & SDL_BUTTON_LMASK) runtime.touch({0, TouchPhase::Moved, p.x, p.y});
                break;
            }
            case SDL_MOUSEWHEEL: runtime.wheel(static_cast<float>(e.wheel.y)); break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int w = 0, h = 0;
                SDL_GetWindowSize(window_, &w, &h);
                float lx = 0, ly = 0;
                SDL_RenderWindowToLogical(renderer_, static_cast<int>(e.tfinger.x * w), static_cast<int>(e.tfinger.y * h),
                                          &lx, &ly);
                TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                   : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                            : TouchPhase::Moved;
                Point p = toContent(runtime, lx, ly);
                runtime.touch({static_cast<int>(e.tfinger.fingerId % 100000) + 1, phase, p.x, p.y});
                break;
            }
            default: gamepads_->handle(runtime, e); break;
        }
    }
}

PadKind Window::padKind() const { return gamepads_->kind(); }

void Window::rumble() { gamepads_->rumble(); }

bool Window::present() {
    Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 before = SDL_GetPerformanceCounter();
    SDL_RenderPresent(renderer_);
    // Some drivers promise vsync and return at once (virtual displays): then the pacer waits.
    double waited = static_cast<double>(SDL_GetPerformanceCounter() - before) / static_cast<double>(frequency);
    // A real vsync wait is taken to last over a quarter of a picture's time: at 60 pictures a
    // second, more than about 4.2 ms.
    return vsync_ && waited > 0.25 / refreshRate();
}

double Window::refreshRate() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    // SDL gives a rate of 0 when it does not know it. Falling back to 60 keeps the result above
    // zero, which present() needs because it divides by it.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

bool Window::needsRedraw() {
    // Reading clears the flag, so one change is reported once. It starts out true, which makes the
    // first call ask for a picture.
    bool needed = needsRedraw_;
    needsRedraw_ = false;
    return needed;
}

}  // namespace engine
