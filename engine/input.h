#pragma once
#include <string>
#include <vector>

namespace engine {

// A key of the keyboard, a button of a gamepad or the device's back key. `name` is what menus and
// widgets navigate by: "back" (Escape, Backspace, the device back key, a gamepad's B or Back),
// "menu", "left", "right", "up", "down", "enter", "space", "tab", "start", letters "a".."z", digits
// "0".."9", "volumeUp", "volumeDown"; empty for a key with no such meaning. `key` names the
// physical key or button, for controls the player binds: the keyboard's own key names ("Right",
// "Space", "W", "Left Shift") or a gamepad button (see padButtonNames()).
struct KeyEvent {
    std::string name;
    bool down = true;
    bool fromGamepad = false;
    bool backspace = false;  // "back" that came from Backspace: a text field takes it to delete
    bool repeat = false;     // an automatic repeat of a key held down: never a new press
    std::string key = "";
};

// A keyboard key by its key name ("Right", "Escape", "W"); nothing when there is no such key.
// The same event whether it comes from the window or from a script.
bool keyboardEvent(const std::string& keyName, bool down, bool repeat, KeyEvent& out);
// A gamepad button by its name; false when there is no such button.
bool padEvent(const std::string& button, bool down, KeyEvent& out);

// Every gamepad button name: the buttons "a", "b", "x", "y", "back", "guide", "start",
// "leftstick", "rightstick", "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft",
// "dpright", and the analog controls pushed far enough to count as pressed: "lefttrigger",
// "righttrigger", "stickleft", "stickright", "stickup", "stickdown" (the left stick).
const std::vector<std::string>& padButtonNames();

// The kind of gamepad, for the names printed on its buttons.
enum class PadKind { None, Xbox, PlayStation, Nintendo, Other };
// What the pad's own buttons call `button`: "A", "Cross", "RT", "R2", "ZR", "D-pad left", ...
std::string padButtonLabel(const std::string& button, PadKind kind);

}  // namespace engine
