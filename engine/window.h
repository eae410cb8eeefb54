#pragma once
#include <SDL.h>

#include "engine/input.h"

namespace engine {

class Runtime;

// The desktop window: a resizable window whose renderer letter-boxes the 480 x 320 content area,
// mouse and finger input turned into touches, keyboard and gamepad keys, F11 for full screen,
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
    GamepadState gamepad() const;
    void rumble();

private:
    void openGamepad(int index);
    void handleKey(Runtime& runtime, const SDL_KeyboardEvent& key);
    void handleGamepadButton(Runtime& runtime, const SDL_ControllerButtonEvent& button);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_GameController* gamepad_ = nullptr;
    Uint64 nextFrame_ = 0;
};

}  // namespace engine
