/*
 * Turns the program's arguments into a CommandLine, or into an error text when they cannot be
 * used. parseCommandLine registers one handler per option with cli::OptionParser, and the handlers
 * write into one local CommandLine. Values with their own format go through the helpers in the
 * unnamed namespace. A helper or handler that refuses a value throws cli::UsageError, which
 * parseCommandLine catches and returns as text, so the caller has no such exception to handle.
 * Nothing is opened, stored or started here.
 */
#include "app/command_line.h"

#include <nlohmann/json.hpp>

#include <charconv>

#include "cli/option_parser.h"
#include "game/settings_table.h"

namespace app {

namespace {

// Reads the whole text as one number between min and max, both included. On failure `out` keeps
// its old value. Empty text, a leading space and a leading plus sign are all refused, because
// std::from_chars skips none of them.
template <class Number>
bool parseNumber(const std::string& text, Number& out, Number min, Number max) {
    Number value{};
    // A number too large for the type comes back as an error in `ec`; nothing is thrown.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The `end` test refuses leftovers: "960px" reads as 960 but stops at the p.
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return false;
    out = value;
    return true;
}

// Accepts 1 to 64 characters, so "--set =1" fails on its empty key.
bool validKey(const std::string& key) {
    if (key.empty() || key.size() > 64) return false;
    // The cast matters: std::isalnum is undefined for negative values, which a plain char can hold
    // for bytes above 127.
    for (char c : key)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// KEY=VALUE where VALUE is a JSON literal: true, false, a number or a "text".
void parseSet(const std::string& arg, CommandLine& options) {
    // Splits at the first equals sign, so the value may contain more of them: name="a=b" gives the
    // key name and the text a=b.
    size_t eq = arg.find('=');
    std::string key = arg.substr(0, eq);
    // Must come before the value is cut out: without an equals sign `eq` is npos, and eq + 1 would
    // wrap to 0 and take the whole argument as the value.
    if (eq == std::string::npos || !validKey(key))
        throw cli::UsageError("--set needs KEY=VALUE with a key of letters, digits and _");
    // With exceptions turned off, malformed JSON gives a discarded value that is neither boolean,
    // number nor string. It ends in the last branch below, as do null, arrays and objects.
    auto json = nlohmann::json::parse(arg.substr(eq + 1), nullptr, false);
    engine::BoxValue value;
    // Whole numbers become doubles too, so 3 and 3.0 give the same value.
    if (json.is_boolean()) value = json.get<bool>();
    else if (json.is_number()) value = json.get<double>();
    else if (json.is_string()) value = json.get<std::string>();
    else throw cli::UsageError("--set " + key + ": the value must be true, false, a number or a quoted \"text\"");
    // Only a key found in the settings table has its value checked against that setting; an
    // unknown key passes with a value of any of the three types.
    if (auto declared = game::findSetting(key); declared && !declared->setting->accepts(value))
        throw cli::UsageError("--set " + key + ": " + game::describeValidValues(*declared->setting));
    // Pairs keep their command-line order, and a repeated key is added again, not merged.
    options.sets.emplace_back(key, value);
}

// Splits at the first x: "960x640" gives 960 and 640, while "960x640x2" fails because "640x2" is
// not wholly a number. Width may run from 240 to 16384 and height from 160 to 16384.
std::pair<int, int> parseWindowSize(const std::string& text) {
    const size_t x = text.find('x');
    int w = 0, h = 0;
    // The npos test has to stay first. Without it "960" would pass as 960x960, since both substr
    // calls would return the whole text.
    if (x == std::string::npos || !parseNumber(text.substr(0, x), w, 240, 16384) ||
        !parseNumber(text.substr(x + 1), h, 160, 16384))
        throw cli::UsageError("--window needs WIDTHxHEIGHT, at least 240x160");
    return {w, h};
}

}  // namespace

// The ranges and defaults in this text are typed by hand, so a change to a limit in the parser,
// such as 30 to 240 pictures a second, must be made here as well. The pointer is to a string
// literal and stays valid for the whole run.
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
  --pictures-per-second N  in a window, draw at most N pictures a second (30 to 240; default: as
                         often as the display refreshes); 30, one picture a tick, halves the work
                         of a machine without a graphics processor; with --trace the run starts
                         with "pictures per second <N|display>"

Options take their value as --option VALUE or --option=VALUE.

Advertising: the game shows its own labelled placeholder ads. Their app id and ad-unit ids come
from ads.json in the data folder when there is one ({"appId", "banner", "interstitial",
"rewardedVideo": texts; "failLoads": true or false}); CT2_ADS=fail in the environment makes
every ad fail to load.

Saving: progress is saved in the data folder as it is made. When the disk is full or the folder
read-only the game still starts and plays, says so, keeps the progress and saves it as soon as
the disk takes it. One copy of the game runs per data folder: a second one brings the first
one's window to the front and exits.

Exit status: 0 when the game ends normally, 1 when it cannot run (its pictures and sounds are
not found, no window can be opened), 2 for a bad command line, 3 when another copy of the game
is running on the same data folder.
)";
}

// Exactly one half of the result is filled: the options on success, the error text on a usage
// error. A half-filled CommandLine is dropped with the error.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine options;
    // Builds a handler for a path option. The inner lambda refers to the member of `options`
    // itself, not to the parameter, so it can still be used after this call returns.
    auto path = [](std::optional<std::filesystem::path>& field) {
        return [&field](const std::string& v) { field = v; };
    };
    // Declared after `options`, so it is destroyed first and its handlers never outlive what they
    // refer to.
    cli::OptionParser parser;
    parser.flag("--help", [&] { options.help = true; })
        .flag("-h", [&] { options.help = true; })
        .flag("--version", [&] { options.version = true; })
        .flag("--verbose", [&] { options.verbose = true; })
        .flag("--headless", [&] { options.headless = true; })
        .flag("--trace", [&] { options.trace = true; })
        .flag("--print-box", [&] { options.printBox = true; })
        .flag("--autopilot", [&] { options.autopilot = true; })
        .value("--data-dir", path(options.dataDir))
        .value("--input", path(options.input))
        .value("--screenshot", path(options.screenshot))
        .value("--frames", [&](const std::string& v) { options.frames = cli::wholeNumber("--frames", v, 0, INT64_MAX / 2); })
        .value("--seed", [&](const std::string& v) { options.seed = cli::wholeNumber("--seed", v, 0, UINT32_MAX); })
        .value("--service",
               [&](const std::string& v) {
                   // Only the start of the address is checked, in lower case; the rest is kept as
                   // typed.
                   if (!v.starts_with("http://") && !v.starts_with("https://"))
                       throw cli::UsageError("--service needs an http:// or https:// address");
                   options.serviceUrl = v;
               })
        .value("--scene",
               [&](const std::string& v) {
                   // Whether the scene exists is not checked here, because scenes are registered
                   // later; an unknown name then ends the run with status 1.
                   if (v.empty()) throw cli::UsageError("--scene needs a scene name");
                   options.scene = v;
               })
        .value("--set", [&](const std::string& v) { parseSet(v, options); })
        .value("--country",
               [&](const std::string& v) {
                   // The length test comes first so that v[0] and v[1] exist. Either letter case
                   // is accepted and kept.
                   if (v.size() != 2 || !std::isalpha(static_cast<unsigned char>(v[0])) ||
                       !std::isalpha(static_cast<unsigned char>(v[1])))
                       throw cli::UsageError("--country needs a two-letter country code");
                   // Replaces the country from the environment for this run.
                   options.country = v;
               })
        .value("--window", [&](const std::string& v) { options.windowSize = parseWindowSize(v); })
        .value("--pictures-per-second", [&](const std::string& v) {
            // The narrowing cast loses nothing between the bounds 30 and 240.
            options.picturesPerSecond = static_cast<int>(cli::wholeNumber("--pictures-per-second", v, 30, 240));
        });
    // Other exception types are not caught here and go on to the caller.
    try {
        parser.parse(args);
    } catch (const cli::UsageError& error) {
        // The text carries no program name; runGame adds that when it prints the message and
        // returns status 2.
        return {std::nullopt, error.what()};
    }
    return {options, ""};
}

}  // namespace app
