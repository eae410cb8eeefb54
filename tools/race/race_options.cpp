/*
 * Turns the command line into an Options value for one of three runs: an offline race, an online
 * race or a check of a recording. A single pass reads the arguments as name and value pairs, tests
 * each value on its own and notes which options were given. Rules about combinations wait until
 * the pass is over, so the order of the options does not matter to them. They are tried for the
 * check first, then the online race, and whatever is left is an offline race. The first problem
 * found ends the parse with nullopt and a message in the caller's error string.
 */
#include "race_options.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace racetool {

// The ranges and defaults quoted here are separate literals in parseOptions, such as car 7, side 2
// and 1..99 laps, so a change to one has to be made in both places.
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
    "exit with status 2; a race the player does not finish within its time limit with 1.\n"
    "ct2-race --version prints the version, --help this text.\n"
    "\n"
    "usage: ct2-race --track 1..10 --class s|m|b|sprint [--car 1..12]\n"
    "                [--record FILE] [--against FILE [--side 1|2] [--against-car 1..12]\n"
    "                [--against-class s|m|b|sprint]]\n"
    "\n"
    "With --record or --against it runs the online race instead: ten laps from a standing start\n"
    "on the top straight (the start is given after 150 ticks, and the race runs on for 90 ticks\n"
    "after the player's finish, as in the game). --record FILE writes the player's run as a race\n"
    "recording (the game's \"data.txt\"); --against FILE races the player against the recorded\n"
    "car that FILE replays, a car of --against-class (default: the player's class) with car id\n"
    "--against-car (default: the player's car), the player starting on spot --side (default 2,\n"
    "since a recording made with --record starts on spot 1). It prints one JSON line:\n"
    "\n"
    "  mode          \"create\" (alone) or \"challenge\" (against a recording)\n"
    "  track, class, laps, player, side  the race as run\n"
    "  multiresult   the game's online result record: \"me,op\", or e.g. \"7,me\" when the\n"
    "                recorded car finished first\n"
    "  final_time    the player's race time in seconds, as the game publishes it\n"
    "  lap_times, best_lap, ticks  the player's laps, best lap and ticks to the finish\n"
    "  samples       samples written to --record FILE (0 without it)\n"
    "  recorded_car  with --against: {\"car\", \"samples\", \"finished\", \"lap_times\"}\n"
    "\n"
    "A recording FILE that cannot be used (cut short, garbled, over 256 KiB) is refused with\n"
    "status 2 and nothing is written; a --record FILE that cannot be written gives status 1.\n"
    "\n"
    "usage: ct2-race --check FILE --track 1..10 --class s|m|b|sprint --side 1|2 --time SECONDS\n"
    "\n"
    "Checks the race recording FILE as the race service checks a published race: published on\n"
    "that track and class, with start side --side (the spot a challenger takes; the run started\n"
    "from the other one) and race time --time. Prints {\"accepted\":true} and exits 0, or\n"
    "{\"accepted\":false,\"reason\":\"...\"} and exits 1. A FILE that cannot be read exits 2.\n";

namespace {

// The whole text must be consumed, so "3x" and "" give nullopt, and so do " 3" and "+3", because
// from_chars skips no blanks and takes no plus sign. A number too big for long long fails through
// ec. "-1" does parse and is left to the caller's range test.
std::optional<long long> wholeNumber(const std::string& text) {
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Both bounds are inclusive. out is written only on success and error only on failure; name comes
// without its dashes, which the message puts back.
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

// nullopt alone means an unknown name. The code can differ from the word typed, so parseOptions
// keeps that word in className as well.
std::optional<std::string> classCodeOf(const std::string& name) {
    if (name == "s" || name == "m" || name == "b") return name;
    if (name == "sprint") return "";
    return std::nullopt;
}

// Anything other than s, m or b falls through to 4, so sprint is 4 and an unknown code would be
// too. Callers must pass a code that came from classCodeOf.
int classIndexOf(const std::string& code) { return code == "s" ? 1 : code == "m" ? 2 : code == "b" ? 3 : 4; }

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options options;
    options.setup.autopilot = true;
    options.setup.carId = 7;
    // These record that an option was given, which the values in setup cannot show. A repeated
    // option simply overwrites the earlier value, but each occurrence must be valid.
    bool track = false, carClass = false, laps = false, opponents = false, difficulty = false, seed = false;
    // Kept apart from options until the loop ends, because their defaults and whether they are
    // allowed depend on options that may come later.
    std::optional<int> side, againstCar;
    std::optional<double> time;
    std::optional<std::string> againstClass;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Help wins over anything after it and skips the checks for required options. It is seen
        // only where an option name is expected: in "--track --help" the second word is taken as
        // the track and refused.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return options;
        }
        if (arg.rfind("--", 0) != 0) {
            error = "unexpected argument '" + arg + "'";
            return std::nullopt;
        }
        // Every option from here on takes a value, so this test comes before the name is looked at
        // and keeps the read of the next argument in bounds.
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        const std::string name = arg.substr(2);
        // The next argument is taken as the value even if it starts with a dash, so "--seed -1"
        // gets a range message. The increment here plus the loop's own moves on by two.
        const std::string& value = args[++i];
        long long n = 0;
        if (name == "track") {
            if (!inRange(name, value, 1, 10, n, error)) return std::nullopt;
            options.setup.track = static_cast<int>(n);
            track = true;
        } else if (name == "class" || name == "against-class") {
            auto code = classCodeOf(value);
            if (!code) {
                error = arg + " must be s, m, b or sprint, not '" + value + "'";
                return std::nullopt;
            }
            // Leaves before the lines below, which would otherwise replace the player's class and
            // count --class as given.
            if (name == "against-class") {
                againstClass = *code;
                continue;
            }
            options.setup.classCode = *code;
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
            // The upper bound is the largest uint32_t, so the narrowing cast below loses nothing.
            if (!inRange(name, value, 0, std::numeric_limits<std::uint32_t>::max(), n, error)) return std::nullopt;
            options.setup.seed = static_cast<std::uint32_t>(n);
            seed = true;
        } else if (name == "car") {
            if (!inRange(name, value, 1, 12, n, error)) return std::nullopt;
            options.setup.carId = static_cast<int>(n);
        } else if (name == "check") {
            if (value.empty()) {
                error = "--check needs a file name";
                return std::nullopt;
            }
            options.check = value;
        } else if (name == "time") {
            double seconds = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
            // The range test is written as a negation so that "nan", which from_chars accepts, is
            // refused: every comparison with it is false. "inf" fails the upper limit.
            if (ec != std::errc() || end != value.data() + value.size() || !(seconds >= 0 && seconds < 1e6)) {
                error = "--time must be a race time in seconds, not '" + value + "'";
                return std::nullopt;
            }
            time = seconds;
        } else if (name == "record" || name == "against") {
            if (value.empty()) {
                error = arg + " needs a file name";
                return std::nullopt;
            }
            (name == "record" ? options.record : options.against) = value;
        } else if (name == "side") {
            if (!inRange(name, value, 1, 2, n, error)) return std::nullopt;
            side = static_cast<int>(n);
        } else if (name == "against-car") {
            if (!inRange(name, value, 1, 12, n, error)) return std::nullopt;
            againstCar = static_cast<int>(n);
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    // Tested before the online branch, so that --check together with --record or --against is
    // refused instead of starting a race.
    if (options.check) {
        if (options.online() || againstCar || againstClass || laps || opponents || difficulty || seed) {
            error = "--check takes only --track, --class, --side and --time";
            return std::nullopt;
        }
        // --side is required here even though Options::side has a default.
        if (!track || !carClass || !side || !time) {
            error = "--check needs --track, --class, --side and --time";
            return std::nullopt;
        }
        options.side = *side;
        options.time = *time;
        return options;
    }
    if (time) {
        error = "--time needs --check FILE";
        return std::nullopt;
    }
    // Without --against there is no recorded car for these to describe, and the player's spot is
    // fixed at 1.
    if ((side || againstCar || againstClass) && !options.against) {
        error = "--side, --against-car and --against-class need --against FILE";
        return std::nullopt;
    }
    if (options.online()) {
        const std::pair<bool, const char*> unused[] = {{laps, "--laps"}, {opponents, "--opponents"}, {difficulty, "--difficulty"}};
        for (const auto& [given, name] : unused) {
            if (given) {
                error = std::string(name) + " does not apply to an online race (ten laps, at most one recorded car)";
                return std::nullopt;
            }
        }
        if (!track || !carClass) {
            error = track ? "missing --class" : "missing --track";
            return std::nullopt;
        }
        options.setup.laps = 10;
        // With "--class m --against FILE --against-car 9" the player takes side 2 and the recorded
        // car is class 2, car 9. Without --against-car it would be the player's own car id.
        // Options::side is not touched on this path.
        options.setup.online = race::OnlineSetup{options.against ? side.value_or(2) : 1,
                                                 classIndexOf(againstClass.value_or(options.setup.classCode)),
                                                 againstCar.value_or(options.setup.carId), 1};
        return options;
    }
    // Only the first missing option is named, in this order. --car is not listed because it has a
    // default.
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
