#pragma once
#include <SDL.h>

#include <memory>

#include "engine/gamepads.h"
#include "engine/input.h"

namespace engine {

class Runtime;

// The desktop window: a resizable window whose renderer letter-boxes the 480 x 320 content area,
// mouse and finger input turned into touches, keyboard keys and every gamepad plugged in, F11 for full screen,
// and frame pacing at 30 frames a second.
class Window {
public:
    Window(int width, int height);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    void pollEvents(Runtime& runtime);
    void present();  // shows the frame, then waits for the next frame's time
    void toggleFullscreen();
    PadKind padKind() const;
    void rumble();

private:
    void handleKey(Runtime& runtime, const SDL_KeyboardEvent& key);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Gamepads> gamepads_;
    Uint64 nextFrame_ = 0;
};

}  // namespace engine
