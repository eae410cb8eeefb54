/*
 * Turns the argument list into a CommandLine or a single error text. parseCommandLine looks each
 * argument up in two tables: switches, which set a bool, and flags, which consume the next
 * argument and pass it to a handler. Handlers check the text with parseNumber, parseSet or their
 * own tests and write to the options only when it passes. The first error ends the parse and the
 * half-filled options are dropped, so a caller sees either a complete result or a message. Nothing
 * is applied here: the values given with --set are only collected, in order.
 */
#include "app/command_line.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <functional>
#include <map>

#include "game/settings_table.h"

namespace app {

namespace {

// Reads the whole text as one number within min and max, both included. Leading spaces, a plus
// sign and trailing characters all fail, so "12a" is refused and not read as 12. On failure `out`
// keeps its old value.
template <class Number>
bool parseNumber(const std::string& text, Number& out, Number min, Number max) {
    Number value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so `end` has to be compared with the
    // end of the text. A number too large for the type comes back as an error in `ec`, not as a
    // wrapped value.
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return false;
    out = value;
    return true;
}

// Accepts 1 to 64 characters. The cast to unsigned char is needed because isalnum is undefined for
// negative char values, which bytes of UTF-8 text can be.
bool validKey(const std::string& key) {
    if (key.empty() || key.size() > 64) return false;
    for (char c : key)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// KEY=VALUE where VALUE is a JSON literal: true, false, a number or a "text".
std::string parseSet(const std::string& arg, CommandLine& options) {
    // The first '=' splits the argument, so a value may hold more of them: NAME="a=b" gives the
    // key NAME and the text a=b. Without any '=', substr takes the whole argument as the key, and
    // the npos test below refuses it.
    size_t eq = arg.find('=');
    std::string key = arg.substr(0, eq);
    if (eq == std::string::npos || !validKey(key)) return "--set needs KEY=VALUE with a key of letters, digits and _";
    // With exceptions turned off, bad JSON gives a discarded value that is neither boolean, number
    // nor string. It therefore ends in the same error as null, an array or an object. An unquoted
    // word such as KEY=abc fails this way too.
    auto json = nlohmann::json::parse(arg.substr(eq + 1), nullptr, false);
    engine::BoxValue value;
    // Every number is stored as a double, so KEY=5 and KEY=5.0 give the same box value.
    if (json.is_boolean()) value = json.get<bool>();
    else if (json.is_number()) value = json.get<double>();
    else if (json.is_string()) value = json.get<std::string>();
    else return "--set " + key + ": the value must be true, false, a number or a quoted \"text\"";
    // A key that the settings table declares must also hold a value its setting accepts; a key the
    // table does not know is taken with any of the three types.
    if (auto declared = game::findSetting(key); declared && !declared->setting->accepts(value))
        return "--set " + key + ": " + game::describeValidValues(*declared->setting);
    // A repeated key is appended again, not replaced, so the order given on the command line is
    // kept for whoever applies the list.
    options.sets.emplace_back(key, value);
    return "";
}

}  // namespace

// The text is written by hand and is not built from the tables in parseCommandLine, so a new or
// changed option has to be edited in both places. The raw string ends at the first closing
// parenthesis followed directly by a double quote, so the text itself must not contain that pair.
// The literal lives as long as the program, and callers must not free the pointer.
const char* commandLineHelp() {
    return R"(Usage: cindertrack [options]

Cindertrack 2: short-track oval racing, single races, championships and ghost races.

Options:
  --help                 show this help and exit
  --version              print the version and exit
  --verbose              let the sound libraries' own messages through (probing for devices, ...)
  --data-dir DIR         where the storage box and documents live (default: the user's data folder)
  --headless             no window and no sound device; the clock runs as fast as the CPU allows
  --frames N             run N ticks (30 a second), then exit with status 0
  --seed N               seed of the random source (default: different every run)
  --service URL          base address of the race service
  --scene NAME           after start-up, open scene NAME instead of the splash screen
  --input FILE           play a script of input events, one per line:
                           <tick> tap <x> <y>
                           <tick> point <x> <y>       (the mouse pointer moves there)
                           <tick> down|move|up <id> <x> <y>
                           <tick> key <name>          (back is the back key)
                           <tick> keydown <key> [repeat]  a keyboard key goes down (or repeats)
                           <tick> keyup <key>         a keyboard key is let go
                           <tick> pad <button> down|up
                           <tick> focus lost|gained   the window loses or gets the focus
                           <tick> text <utf-8 text>
                           <tick> shot <file.png>
                         coordinates are in the 480 x 320 content area; keys by their keyboard
                         names (Right, Left, Up, Down, Space, Backspace, Escape, W, Left Shift,
                         ...); pad buttons a, b, x, y, back, start, leftshoulder, rightshoulder,
                         dpup, dpdown, dpleft, dpright, lefttrigger, righttrigger, stickleft,
                         stickright, stickup, stickdown
  --screenshot FILE      write the last frame as PNG when the run ends
  --trace                print one line for each event worth checking (scene changes, alerts, ...),
                         among them "controls steer=<-1|0|1> throttle=<-1|0|1>" whenever the
                         player's steer or throttle changes and "sound <name>" whenever a sound
                         starts ("sound skid"); a run in a window ends with
                         "drawn <frames> frames in <seconds> s"
  --print-box            print the storage box as one JSON object after start-up, then exit
  --set KEY=VALUE        store KEY in the box after start-up (VALUE: true, false, a number or "text");
                         may be repeated
  --country CC           the locale country to use instead of the environment's
  --autopilot            the player's car drives itself round the racing line in every race
  --window WxH           size of the window for this run (default: as it was left, first 960x640);
                         F11 toggles full screen; with --headless, the size of the screenshots
                         (default 480x320)

Advertising: the game shows its own labelled placeholder ads. Their app id and ad-unit ids come
from ads.json in the data folder when there is one ({"appId", "banner", "interstitial",
"rewardedVideo": texts; "failLoads": true or false}); CT2_ADS=fail in the environment makes
every ad fail to load.

Saving: progress is saved in the data folder as it is made. When the disk is full or the folder
read-only the game still starts and plays, says so, keeps the progress and saves it as soon as
the disk takes it. One copy of the game runs per data folder: a second one brings the first
one's window to the front and exits.

Exit status: 0 when the game ends normally, 1 when it cannot run, 2 for a bad command line,
3 when another copy of the game is running on the same data folder.
)";
}

// Expects the arguments without the program name. An error anywhere wins over --help and
// --version, because those only set a flag here and the caller acts on them after the whole list
// has parsed.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
    // The handlers hold a reference to this object and the switch table holds pointers into it, so
    // both tables are usable only within this call.
    CommandLine options;
    using Handler = std::function<std::string(const std::string&)>;
    // Flags that take a value; each handler returns an error text or "".
    const std::map<std::string, Handler> withValue = {
        {"--data-dir", [&](const std::string& v) { return (options.dataDir = v, std::string()); }},
        {"--frames",
         [&](const std::string& v) {
             int64_t n = 0;
             // `n` is parsed into a local first, so options.frames stays empty unless the number
             // is good. Zero is allowed and means that no tick is run.
             if (!parseNumber<int64_t>(v, n, 0, INT64_MAX / 2)) return std::string("--frames needs a whole number >= 0");
             options.frames = n;
             return std::string();
         }},
        {"--seed",
         [&](const std::string& v) {
             uint32_t n = 0;
             // The limits cover the full range of uint32_t. A minus sign is refused as well, since
             // from_chars does not read one for an unsigned type.
             if (!parseNumber<uint32_t>(v, n, 0, UINT32_MAX)) return std::string("--seed needs a whole number from 0 to 4294967295");
             options.seed = n;
             return std::string();
         }},
        {"--service",
         [&](const std::string& v) {
             // rfind with position 0 can match only at the very start, which makes it a prefix
             // test. The scheme has to be in lower case.
             if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0)
                 return std::string("--service needs an http:// or https:// address");
             options.serviceUrl = v;
             return std::string();
         }},
        {"--scene",
         [&](const std::string& v) {
             if (v.empty()) return std::string("--scene needs a scene name");
             options.scene = v;
             return std::string();
         }},
        {"--input", [&](const std::string& v) { return (options.input = v, std::string()); }},
        {"--screenshot", [&](const std::string& v) { return (options.screenshot = v, std::string()); }},
        {"--set", [&](const std::string& v) { return parseSet(v, options); }},
        {"--country",
         [&](const std::string& v) {
             // The size is tested first, so v[0] and v[1] exist when they are read. The letters
             // are kept in the case they were typed in.
             if (v.size() != 2 || !std::isalpha(static_cast<unsigned char>(v[0])) || !std::isalpha(static_cast<unsigned char>(v[1])))
                 return std::string("--country needs a two-letter country code");
             options.country = v;
             return std::string();
         }},
        {"--window",
         [&](const std::string& v) {
             // "960x640" splits at the first x into 960 and 640. "960x640x2" fails because the
             // second half, "640x2", is not wholly a number, and "200x640" fails on the minimum
             // width of 240.
             size_t x = v.find('x');
             int w = 0, h = 0;
             if (x == std::string::npos || !parseNumber(v.substr(0, x), w, 240, 16384) ||
                 !parseNumber(v.substr(x + 1), h, 160, 16384))
                 return std::string("--window needs WIDTHxHEIGHT, at least 240x160");
             // Set only after both halves have passed, so there is never a width without a height.
             options.windowSize = std::pair(w, h);
             return std::string();
         }},
    };
    // Both spellings of help point at the same bool. Giving a switch twice does no more than
    // giving it once.
    const std::map<std::string, bool*> switches = {{"--help", &options.help},
                                                   {"-h", &options.help},
                                                   {"--headless", &options.headless},
                                                   {"--trace", &options.trace},
                                                   {"--print-box", &options.printBox},
                                                   {"--autopilot", &options.autopilot},
                                                   {"--verbose", &options.verbose},
                                                   {"--version", &options.version}};

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (auto s = switches.find(arg); s != switches.end()) {
            *s->second = true;
            continue;
        }
        auto flag = withValue.find(arg);
        // The whole argument is looked up, so the form --seed=5 is unknown; the value has to be
        // the next argument.
        if (flag == withValue.end()) return {std::nullopt, "unknown option '" + arg + "' (see --help)"};
        if (i + 1 >= args.size()) return {std::nullopt, arg + " needs a value (see --help)"};
        // The increment steps over the value so that the loop does not read it as an option. The
        // value is taken as it stands: after --scene, even "--trace" is a scene name. When a flag
        // is repeated the last value wins, except for --set, which adds to its list.
        std::string error = flag->second(args[++i]);
        if (!error.empty()) return {std::nullopt, error};
    }
    return {options, ""};
}

}  // namespace app
