#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/input.h"
#include "engine/sdl_handles.h"

namespace engine {

class Gamepads;
class Runtime;

// Where the window is on the desktop and how large, in screen coordinates, while it is windowed.
struct WindowPlacement {
    int x = 0, y = 0, width = 0, height = 0;
};

// How the window opens. A position that would put it on no display is ignored (it opens centred).
struct WindowSetup {
    int width = 960, height = 640;
    std::optional<int> x, y;
    bool fullscreen = false;
    bool vsync = true;
    // The class the window gives the desktop (X11 WM_CLASS, Wayland app id): its menu entry's id,
    // so that the desktop groups the window with it. Empty: the program's name.
    std::string appId;
    std::filesystem::path icon;  // PNG; none when empty or unreadable
};

// The desktop window: a resizable window whose renderer shows the content area as the runtime's
// screen shape says (see ScreenShape),
// mouse and finger input turned into touches, keyboard keys and every gamepad plugged in, F11 for
// full screen. Pictures are shown in step with the display (vsync) where the driver allows it and
// vsync is on.
class Window {
public:
    explicit Window(const WindowSetup& setup);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    std::string rendererName() const;  // SDL's name of the renderer: "opengl", "software", ...
    void pollEvents(Runtime& runtime);
    // Shows the picture; true when the display's own wait took the time of one picture.
    bool present();
    double refreshRate() const;  // pictures a second of the display the window is on
    // The window was uncovered or resized since the last call: the last picture must be redrawn.
    bool needsRedraw();
    void toggleFullscreen();
    void setFullscreen(bool on);
    bool fullscreen() const;
    void setVsync(bool on);
    // The windowed position and size; while full screen, the desktop's.
    WindowPlacement placement() const;
    void raise();  // brings the window to the front, restored if it was minimised
    PadKind padKind() const;
    void rumble();

private:
    void handleKey(Runtime& runtime, const SDL_KeyboardEvent& key);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Gamepads> gamepads_;
    bool vsync_ = false;
    bool needsRedraw_ = true;
    WindowPlacement windowed_;  // where the window goes back to when it leaves full screen
};

}  // namespace engine
