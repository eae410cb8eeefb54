#include "engine/window.h"

#include <stdexcept>
#include <string>

#include "engine/runtime.h"

namespace engine {

Window::Window(int width, int height) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    window_ = SDL_CreateWindow("Cindertrack 2", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window_, 240, 160);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
    SDL_RenderSetLogicalSize(renderer_, static_cast<int>(kContentWidth), static_cast<int>(kContentHeight));
    SDL_RendererInfo info;
    vsync_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    gamepads_ = std::make_unique<Gamepads>();
}

Window::~Window() {
    gamepads_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

void Window::toggleFullscreen() {
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::raise() {
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
}

void Window::handleKey(Runtime& runtime, const SDL_KeyboardEvent& key) {
    if (key.keysym.sym == SDLK_F11) {
        if (key.type == SDL_KEYDOWN && !key.repeat) toggleFullscreen();
        return;
    }
    KeyEvent event;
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
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    needsRedraw_ = true;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: handleKey(runtime, e.key); break;
            case SDL_TEXTINPUT: runtime.text(e.text.text); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    runtime.touch({0, e.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::Began : TouchPhase::Ended,
                                   static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.state & SDL_BUTTON_LMASK)
                    runtime.touch({0, TouchPhase::Moved, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                break;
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
                runtime.touch({static_cast<int>(e.tfinger.fingerId % 100000) + 1, phase, lx, ly});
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
    return vsync_ && waited > 0.25 / refreshRate();
}

double Window::refreshRate() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

bool Window::needsRedraw() {
    bool needed = needsRedraw_;
    needsRedraw_ = false;
    return needed;
}

}  // namespace engine
