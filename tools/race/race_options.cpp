#include "race_options.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace racetool {

const char* const kUsage =
    "usage: ct2-race --track 1..10 --class s|m|b|sprint --laps N --opponents K --difficulty 1..3 --seed S\n"
    "                [--car 1..12]\n"
    "\n"
    "Runs one race headless, the player's car (car id --car, default 7, no upgrades) driven by the\n"
    "autopilot against K computer cars (0..9) over N laps (1..99), and prints one JSON line:\n"
    "\n"
    "  track, class, laps, opponents, difficulty, seed  the race as asked for\n"
    "  player        the player's car id\n"
    "  order         the finishing order, winner first: one object per car,\n"
    "                {\"car\": <car id>, \"player\": true|false}\n"
    "  singleresult  the same order as the game's result record, e.g. \"7,2,11\"\n"
    "  lap_times     per car id (as a string key), its completed lap times in seconds\n"
    "  best_lap      the player's best lap in seconds\n"
    "  ticks         frames of the race until the player finished (30 a second)\n"
    "  wall_seconds, ticks_per_second  how long the ticks took (building the race not counted)\n"
    "\n"
    "The same arguments always give the same order and times. Bad or missing arguments\n"
    "exit with status 2; a race the player does not finish within its time limit with 1.\n";

namespace {

std::optional<long long> wholeNumber(const std::string& text) {
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool inRange(const std::string& name, const std::string& text, long long lo, long long hi, long long& out,
             std::string& error) {
    auto value = wholeNumber(text);
    if (!value || *value < lo || *value > hi) {
        error = "--" + name + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                ", not '" + text + "'";
        return false;
    }
    out = *value;
    return true;
}

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options options;
    options.setup.autopilot = true;
    options.setup.carId = 7;
    bool track = false, carClass = false, laps = false, opponents = false, difficulty = false, seed = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return options;
        }
        if (arg.rfind("--", 0) != 0) {
            error = "unexpected argument '" + arg + "'";
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        const std::string name = arg.substr(2);
        const std::string& value = args[++i];
        long long n = 0;
        if (name == "track") {
            if (!inRange(name, value, 1, 10, n, error)) return std::nullopt;
            options.setup.track = static_cast<int>(n);
            track = true;
        } else if (name == "class") {
            if (value == "s" || value == "m" || value == "b") {
                options.setup.classCode = value;
            } else if (value == "sprint") {
                options.setup.classCode = "";
            } else {
                error = "--class must be s, m, b or sprint, not '" + value + "'";
                return std::nullopt;
            }
            options.className = value;
            carClass = true;
        } else if (name == "laps") {
            if (!inRange(name, value, 1, 99, n, error)) return std::nullopt;
            options.setup.laps = static_cast<int>(n);
            laps = true;
        } else if (name == "opponents") {
            if (!inRange(name, value, 0, 9, n, error)) return std::nullopt;
            options.setup.opponents = static_cast<int>(n);
            opponents = true;
        } else if (name == "difficulty") {
            if (!inRange(name, value, 1, 3, n, error)) return std::nullopt;
            options.setup.difficulty = static_cast<int>(n);
            difficulty = true;
        } else if (name == "seed") {
            if (!inRange(name, value, 0, std::numeric_limits<std::uint32_t>::max(), n, error)) return std::nullopt;
            options.setup.seed = static_cast<std::uint32_t>(n);
            seed = true;
        } else if (name == "car") {
            if (!inRange(name, value, 1, 12, n, error)) return std::nullopt;
            options.setup.carId = static_cast<int>(n);
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    const std::pair<bool, const char*> required[] = {{track, "--track"},           {carClass, "--class"},
                                                     {laps, "--laps"},             {opponents, "--opponents"},
                                                     {difficulty, "--difficulty"}, {seed, "--seed"}};
    for (const auto& [given, name] : required) {
        if (!given) {
            error = std::string("missing ") + name;
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace racetool
