#pragma once
#include <string>

namespace engine {

// A key of the keyboard, the gamepad or the device, by name: "back" (Escape, Backspace, a gamepad's
// B or Back button), "menu", "left", "right", "up", "down", "enter", "space", "tab", letters "a".."z",
// digits "0".."9", "volumeUp", "volumeDown".
struct KeyEvent {
    std::string name;
    bool down = true;
    bool fromGamepad = false;
    bool backspace = false;  // "back" that came from Backspace: a text field takes it to delete
};

// Analog state of the first connected gamepad, for driving.
struct GamepadState {
    bool connected = false;
    float stickX = 0;        // -1 (left) .. 1 (right)
    float leftTrigger = 0;   // 0 .. 1
    float rightTrigger = 0;  // 0 .. 1
    bool buttonA = false;
    bool buttonX = false;
    bool dpadLeft = false, dpadRight = false;
};

}  // namespace engine
