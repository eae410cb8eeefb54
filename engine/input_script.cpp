/*
 * Parses a text script of input events and replays it into a Runtime tick by tick. Parsing
 * validates each line as it is read, so a bad line throws before anything is replayed, and then
 * orders the events by tick. Replay walks that one list with two separate cursors, one for input
 * and one for screenshots, each skipping what belongs to the other; this lets a caller feed input
 * before a tick's frame and take pictures after it. The cursors only move forward, so a script
 * object plays through once.
 */
#include "engine/input_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace engine {

namespace {

// The parser caps ids at 1000000, so scripted touches use 2000000 to 3000000: "down 3" becomes
// touch 2000003. That also stays clear of the id 1000000 used by Runtime::tap.
constexpr int kScriptTouchBase = 2000000;  // keeps scripted touch ids apart from real fingers

// Takes one word and requires strtof to use all of it, so "12px" fails. Infinity, NaN and values
// too large for a float are refused too, as is a line with no word left.
bool readNumber(std::istringstream& in, float& out) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    out = std::strtof(word.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

}  // namespace

InputScript InputScript::parse(const std::string& text, const std::string& sourceName) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        // Accepts files with Windows line endings, whose '\r' would otherwise stick to the last
        // word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        // Always throws, so the code after a failed check can rely on the check having held.
        auto fail = [&](const std::string& why) {
            throw std::runtime_error(sourceName + ":" + std::to_string(lineNumber) + ": " + why);
        };
        std::istringstream in(line);
        Event e;
        std::string tickWord;
        in >> tickWord >> e.kind;
        // The whole word must be used up: "12" passes, while "12a", "1.5" and "+3" are refused.
        auto [end, ec] = std::from_chars(tickWord.data(), tickWord.data() + tickWord.size(), e.tick);
        if (ec != std::errc() || end != tickWord.data() + tickWord.size() || e.tick < 0)
            fail("a line starts with its tick, a whole number >= 0");
        if (e.kind == "tap" || e.kind == "point") {
            if (!readNumber(in, e.x) || !readNumber(in, e.y)) fail(e.kind + " needs x and y");
        } else if (e.kind == "down" || e.kind == "move" || e.kind == "up") {
            float id = 0;
            // The id is read as a float. Floats hold each whole number up to 16777216 exactly, so
            // below the cap the conversion to int loses nothing.
            if (!readNumber(in, id) || id < 0 || id != std::floor(id) || id > 1000000 || !readNumber(in, e.x) ||
                !readNumber(in, e.y))
                fail(e.kind + " needs a touch id (whole number), x and y");
            e.id = static_cast<int>(id);
        } else if (e.kind == "key" || e.kind == "shot") {
            // One word, not checked against the known key names: `key` takes a menu meaning such
            // as "enter", not a keyboard name.
            if (!(in >> e.argument)) fail(e.kind + " needs a " + (e.kind == "key" ? "key name" : "file name"));
        } else if (e.kind == "keydown" || e.kind == "keyup") {
            // Key names may contain spaces ("Left Shift"), so the rest of the line is taken.
            // Trailing blanks go first, or the " repeat" suffix would not be found.
            std::getline(in >> std::ws, e.argument);
            while (!e.argument.empty() && std::isspace(static_cast<unsigned char>(e.argument.back()))) e.argument.pop_back();
            constexpr std::string_view kRepeat = " repeat";
            // "Right repeat" becomes the key "Right" with the repeat flag set. The suffix starts
            // with a space, so a bare "repeat" is left as a key name.
            if (e.kind == "keydown" && e.argument.size() > kRepeat.size() && e.argument.ends_with(kRepeat)) {
                e.repeat = true;
                e.argument.resize(e.argument.size() - kRepeat.size());
            }
            e.press = e.kind == "keydown";
            KeyEvent probe;
            // The probe is discarded; it only proves the name. feed builds the real event from the
            // same argument later.
            if (!keyboardEvent(e.argument, true, false, probe)) fail(e.kind + " needs a key name such as Right, Space or Escape");
        } else if (e.kind == "pad") {
            std::string phase;
            KeyEvent probe;
            if (!(in >> e.argument >> phase) || !padEvent(e.argument, true, probe) || (phase != "down" && phase != "up"))
                fail("pad needs a button (a, b, x, y, start, dpleft, righttrigger, stickleft, ...) and down or up");
            e.press = phase == "down";
        } else if (e.kind == "focus") {
            std::string phase;
            if (!(in >> phase) || (phase != "lost" && phase != "gained")) fail("focus needs lost or gained");
            e.press = phase == "gained";
        } else if (e.kind == "text") {
            std::getline(in >> std::ws, e.argument);
        } else {
            fail("unknown event '" + e.kind + "' (tap, point, down, move, up, key, keydown, keyup, pad, focus, text or shot)");
        }
        // text, keydown and keyup have already taken the rest of their line; the other kinds must
        // have used up each word.
        std::string extra;
        if (e.kind != "text" && e.kind != "keydown" && e.kind != "keyup" && (in >> extra)) fail("unexpected '" + extra + "' at the end of the line");
        script.events_.push_back(std::move(e));
    }
    // Lines may come in any tick order. The sort has to be stable so that events of one tick keep
    // their file order, such as a down followed by its up.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const Event& a, const Event& b) { return a.tick < b.tick; });
    return script;
}

InputScript InputScript::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read input script " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string());
}

void InputScript::feed(Runtime& runtime) {
    int64_t now = runtime.clock.tick();
    // Events whose tick has already passed are still delivered, late, rather than dropped.
    while (nextInput_ < events_.size() && events_[nextInput_].tick <= now) {
        const Event& e = events_[nextInput_++];
        if (e.kind == "tap") runtime.tap(e.x, e.y);
        else if (e.kind == "point") runtime.pointerMoved(e.x, e.y);
        else if (e.kind == "down") runtime.touch({kScriptTouchBase + e.id, TouchPhase::Began, e.x, e.y});
        else if (e.kind == "move") runtime.touch({kScriptTouchBase + e.id, TouchPhase::Moved, e.x, e.y});
        else if (e.kind == "up") runtime.touch({kScriptTouchBase + e.id, TouchPhase::Ended, e.x, e.y});
        else if (e.kind == "key") {
            // Only the menu name is set. With `key` empty, Runtime::key does not record it as
            // held. The event starts as a press by default, then goes out again as the release.
            KeyEvent press;
            press.name = e.argument;
            runtime.key(press);
            press.down = false;
            runtime.key(press);
        } else if (e.kind == "keydown" || e.kind == "keyup") {
            KeyEvent key;
            if (keyboardEvent(e.argument, e.press, e.repeat, key)) runtime.key(key);
        } else if (e.kind == "pad") {
            KeyEvent button;
            if (padEvent(e.argument, e.press, button)) runtime.key(button);
        } else if (e.kind == "focus") {
            runtime.focusChanged(e.press);
        } else if (e.kind == "text") runtime.text(e.argument);
    }
}

void InputScript::takeShots(Runtime& runtime) {
    int64_t now = runtime.clock.tick();
    // Has its own cursor because feed has usually run past this tick's shots by now; events of
    // other kinds are just stepped over.
    while (nextShot_ < events_.size() && events_[nextShot_].tick <= now) {
        const Event& e = events_[nextShot_++];
        if (e.kind == "shot") runtime.screenshot(e.argument);
    }
}

}  // namespace engine
