#pragma once
#include <SDL.h>

#include "engine/input.h"

namespace engine {

class Runtime;

// The desktop window: a resizable window whose renderer letter-boxes the 480 x 320 content area,
// mouse and finger input turned into touches, keyboard and gamepad keys, F11 for full screen.
// Pictures are shown in step with the display (vsync) where the driver allows it.
class Window {
public:
    Window(int width, int height);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    void pollEvents(Runtime& runtime);
    // Shows the picture; true when the display's own wait took the time of one picture.
    bool present();
    double refreshRate() const;  // pictures a second of the display the window is on
    // The window was uncovered or resized since the last call: the last picture must be redrawn.
    bool needsRedraw();
    void toggleFullscreen();
    void raise();  // brings the window to the front, restored if it was minimised
    GamepadState gamepad() const;
    void rumble();

private:
    void openGamepad(int index);
    void handleKey(Runtime& runtime, const SDL_KeyboardEvent& key);
    void handleGamepadButton(Runtime& runtime, const SDL_ControllerButtonEvent& button);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_GameController* gamepad_ = nullptr;
    bool vsync_ = false;
    bool needsRedraw_ = true;
};

}  // namespace engine
