/*
 * Turns the names of keyboard keys and gamepad buttons into KeyEvents, and gives the label a pad
 * prints on a button. Both event builders check the name first, then fill `out` with the physical
 * name in `key` and, through a lookup table, the menu meaning in `name`. On an unknown name they
 * return false and leave `out` untouched. The tables are built on first use and not changed
 * afterwards, so no call has to come before another.
 */
#include "engine/input.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace engine {

namespace {

// What a keyboard key means to menus and widgets; keys not listed mean nothing there.
std::string navigationName(const std::string& key) {
    static const std::map<std::string, std::string> names = {
        {"Escape", "back"},   {"Backspace", "back"},     {"AC Back", "back"}, {"Menu", "menu"},
        {"Application", "menu"}, {"Left", "left"},       {"Right", "right"},  {"Up", "up"},
        {"Down", "down"},     {"Return", "enter"},       {"Keypad Enter", "enter"}, {"Space", "space"},
        {"Tab", "tab"},       {"VolumeUp", "volumeUp"},  {"VolumeDown", "volumeDown"},
    };
    // The match is exact, case included, so the caller must pass the keyboard's own spelling, as
    // keyboardEvent does.
    if (auto found = names.find(key); found != names.end()) return found->second;
    // Other letters and digits navigate by their lower-case form: "W" gives "w" and "7" gives "7",
    // while "Left Shift" gives "". The casts matter because the cctype functions are undefined for
    // a negative char.
    if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0])))
        return std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(key[0]))));
    return "";
}

std::string padNavigationName(const std::string& button) {
    static const std::map<std::string, std::string> names = {
        {"a", "enter"},      {"b", "back"},        {"back", "back"},     {"start", "start"},
        {"dpleft", "left"},  {"dpright", "right"}, {"dpup", "up"},       {"dpdown", "down"},
        {"stickleft", "left"}, {"stickright", "right"}, {"stickup", "up"}, {"stickdown", "down"},
    };
    // Buttons outside the table, such as "x" or "righttrigger", get an empty name; the event still
    // carries them in `key`.
    auto found = names.find(button);
    return found == names.end() ? "" : found->second;
}

}  // namespace

bool keyboardEvent(const std::string& keyName, bool down, bool repeat, KeyEvent& out) {
    if (keyName.empty()) return false;
    std::string key = keyName;
    // Scripts may spell a key in any case; the window already gives the keyboard's own name.
    SDL_Scancode scancode = SDL_GetScancodeFromName(keyName.c_str());
    // SDL matches names without regard to case, so "left shift" becomes "Left Shift" here. Held
    // keys are looked up by this string, so the press and the release must end up spelled alike. A
    // name SDL does not know is kept only if it is one byte long.
    if (scancode != SDL_SCANCODE_UNKNOWN) key = SDL_GetScancodeName(scancode);
    else if (keyName.size() != 1) return false;
    if (key.size() == 1) key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    // Starts from a fresh event so that no flag of a reused `out` survives.
    out = KeyEvent{};
    out.key = key;
    out.name = navigationName(key);
    out.down = down;
    // A release is not marked as a repeat, whatever the caller passes.
    out.repeat = repeat && down;
    // Compares the normalised name, so a script's "backspace" sets the flag too.
    out.backspace = key == "Backspace";
    return true;
}

bool padEvent(const std::string& button, bool down, KeyEvent& out) {
    const auto& names = padButtonNames();
    // Case counts here, unlike for keyboard keys: "a" is a button, "A" is not.
    if (std::find(names.begin(), names.end(), button) == names.end()) return false;
    out = KeyEvent{};
    out.key = button;
    out.name = padNavigationName(button);
    out.down = down;
    out.fromGamepad = true;
    return true;
}

// padEvent accepts exactly the names in this list, so a new button has to be added here as well as
// to the navigation and label tables.
const std::vector<std::string>& padButtonNames() {
    static const std::vector<std::string> names = {
        "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder", "rightshoulder",
        "dpup", "dpdown", "dpleft", "dpright", "lefttrigger", "righttrigger", "stickleft", "stickright", "stickup",
        "stickdown",
    };
    return names;
}

std::string padButtonLabel(const std::string& button, PadKind kind) {
    static const std::map<std::string, std::string> common = {
        {"dpup", "D-pad up"}, {"dpdown", "D-pad down"}, {"dpleft", "D-pad left"}, {"dpright", "D-pad right"},
        {"stickleft", "Stick left"}, {"stickright", "Stick right"}, {"stickup", "Stick up"},
        {"stickdown", "Stick down"}, {"guide", "Home"},
    };
    // Per kind: the four face buttons (bottom, right, left, top), back, start, the sticks pressed,
    // shoulders and triggers.
    static const std::map<PadKind, std::map<std::string, std::string>> byKind = {
        {PadKind::Xbox, {{"a", "A"}, {"b", "B"}, {"x", "X"}, {"y", "Y"}, {"back", "View"}, {"start", "Menu"},
                         {"leftstick", "LS"}, {"rightstick", "RS"}, {"leftshoulder", "LB"}, {"rightshoulder", "RB"},
                         {"lefttrigger", "LT"}, {"righttrigger", "RT"}}},
        {PadKind::PlayStation, {{"a", "Cross"}, {"b", "Circle"}, {"x", "Square"}, {"y", "Triangle"}, {"back", "Share"},
                                {"start", "Options"}, {"leftstick", "L3"}, {"rightstick", "R3"}, {"leftshoulder", "L1"},
                                {"rightshoulder", "R1"}, {"lefttrigger", "L2"}, {"righttrigger", "R2"}}},
        // The game asks for buttons by their printed letters on these pads, so A is A.
        {PadKind::Nintendo, {{"a", "A"}, {"b", "B"}, {"x", "X"}, {"y", "Y"}, {"back", "-"}, {"start", "+"},
                             {"leftstick", "LS"}, {"rightstick", "RS"}, {"leftshoulder", "L"}, {"rightshoulder", "R"},
                             {"lefttrigger", "ZL"}, {"righttrigger", "ZR"}}},
    };
    if (auto found = common.find(button); found != common.end()) return found->second;
    // Pads of no known kind borrow the Xbox labels: "righttrigger" on PadKind::Other gives "RT".
    // The result is used without a check, so each remaining PadKind must have an entry in byKind.
    auto table = byKind.find(kind == PadKind::None || kind == PadKind::Other ? PadKind::Xbox : kind);
    if (auto found = table->second.find(button); found != table->second.end()) return found->second;
    return button;
}

}  // namespace engine
