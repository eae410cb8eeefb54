#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/runtime.h"

namespace engine {

// A script of input events by tick, for tests and outside checks:
//   <tick> tap <x> <y> | <tick> point <x> <y> (the mouse pointer rests there)
//   <tick> down|move|up <id> <x> <y> | <tick> key <name>
//   <tick> keydown <key name> [repeat] | <tick> keyup <key name> | <tick> pad <button> down|up
//   <tick> focus lost|gained | <tick> text <utf-8 text> | <tick> shot <file.png>
// `key` presses and lets go of a key by what it means to menus ("back", "enter"); keydown and
// keyup hold a keyboard key by its own name ("Right", "Space", "Left Shift").
// Empty lines and lines starting with '#' are ignored.
class InputScript {
public:
    struct Event {
        int64_t tick = 0;
        std::string kind;  // tap, point, down, move, up, key, keydown, keyup, pad, focus, text, shot
        int id = 0;
        float x = 0, y = 0;
        std::string argument;  // key name, pad button, text or file
        bool press = true;     // keydown, pad down, focus gained
        bool repeat = false;   // keydown ... repeat
    };

    // Throws std::runtime_error naming the file and line of the first bad line.
    static InputScript parse(const std::string& text, const std::string& sourceName);
    static InputScript load(const std::filesystem::path& file);

    // Feeds every event of the runtime's current tick, except shots.
    void feed(Runtime& runtime);
    // Screenshots that fall due at the current tick (after its frame).
    void takeShots(Runtime& runtime);
    const std::vector<Event>& events() const { return events_; }

private:
    std::vector<Event> events_;
    size_t nextInput_ = 0;
    size_t nextShot_ = 0;
};

}  // namespace engine
