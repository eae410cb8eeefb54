#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "engine/input.h"
#include "engine/sdl_handles.h"

namespace engine {

class Runtime;

// Every connected gamepad, opened when it is plugged in and closed when it is pulled out, while the
// game runs. Buttons, triggers and the left stick reach the runtime as key events (see
// padButtonNames()); a trigger or a stick direction counts as pressed past a threshold and as let
// go below a lower one, so it does not flicker. A pad pulled out while buttons are held lets them
// go, and when the window gets the focus back every pad is compared with what was last reported,
// since a pad's events may be missed while another window has the focus.
class Gamepads {
public:
    Gamepads();
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Takes the gamepad events among the window's events; false for any other event.
    bool handle(Runtime& runtime, const SDL_Event& event);
    void resync(Runtime& runtime);
    void rumble();
    PadKind kind() const;  // of the pad connected last; None without one

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        PadKind kind = PadKind::Other;
        std::set<std::string> held;
    };
    void open(Runtime& runtime, int deviceIndex);
    void close(Runtime& runtime, int32_t id);
    void report(Runtime& runtime, Pad& pad, const std::string& button, bool down);
    void axisMoved(Runtime& runtime, Pad& pad, int axis, int value);
    bool pressedNow(const Pad& pad, const std::string& button) const;

    std::map<int32_t, Pad> pads_;  // by SDL's joystick instance id
    int32_t newest_ = -1;
};

}  // namespace engine
