/*
 * Turns the command line into Options for one of three modes: the check of a recording, an online
 * race or an ordinary race. The parser's callbacks first store each value and note that it was
 * given. Once all arguments are read, the modes are tried in a fixed order, --help first, then
 * --check, online and ordinary, each with its own required options, refusals and defaults. None of
 * that can be settled earlier, because the options may come in any order.
 */
#include "race_options.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "cli/option_parser.h"
#include "race/car_classes.h"
#include "race/race_rules.h"

namespace racetool {

// main prints this for --help, and on the error stream after a parse error. The ranges and
// defaults in it are written out by hand, so a change to those in parseOptions must be repeated
// here.
const char* const kUsage =
    "usage: ct2-race --track 1..10 --class s|m|b|sprint --laps N --opponents K --difficulty 1..3 --seed S\n"
    "                [--car 1..12] [--upgrades none|engine|tyres|engine,tyres]\n"
    "\n"
    "Runs one race headless, the player's car (car id --car, default 7, with --upgrades, default\n"
    "none) driven by the autopilot against K computer cars (0..9) over N laps (1..99), and prints one JSON line:\n"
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
    "ct2-race --version prints the version, --help this text. Options take their value as\n"
    "--option VALUE or --option=VALUE.\n"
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
    "                [--car 1..12] [--upgrades none|engine|tyres|engine,tyres]\n"
    "\n"
    "Checks the race recording FILE as the race service checks a published race: published on\n"
    "that track and class, for car --car (default 12) with --upgrades (default engine,tyres),\n"
    "with start side --side (the spot a challenger takes; the run started from the other one)\n"
    "and race time --time: the car must be drivable along every sample with the game's own\n"
    "controls, and its ten laps must take --time to the tick. Prints {\"accepted\":true} and exits 0, or\n"
    "{\"accepted\":false,\"reason\":\"...\"} and exits 1. A FILE that cannot be read exits 2.\n";

namespace {

// Only nullopt means an unknown name, so callers must test the optional and not the code inside
// it. The match is exact: "S" is refused.
std::optional<std::string> classCodeOf(const std::string& name) {
    if (name == "s" || name == "m" || name == "b") return name;
    if (name == "sprint") return "";
    return std::nullopt;
}

// Has no error result: whatever is not s, m or b becomes 4, sprint's number. The code must
// therefore have come through classCodeOf first.
int classIndexOf(const std::string& code) { return code == "s" ? 1 : code == "m" ? 2 : code == "b" ? 3 : 4; }

}  // namespace

// On failure returns nullopt with the message in `error`; on success `error` is left as it was.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options options;
    options.setup.autopilot = true;
    // Kept by both kinds of race unless --car is given; --check puts its own default in its place.
    options.setup.carId = 7;
    // These record that an option was given, which its value cannot show: --seed 0 and --opponents
    // 0 are valid choices. The optionals below serve the same purpose.
    bool track = false, carClass = false, laps = false, opponents = false, difficulty = false, seed = false, car = false,
         upgrades = false;
    std::optional<int> side, againstCar;
    std::optional<double> time;
    std::optional<std::string> againstClass;
    // Builds a callback that checks the range and passes the number to `set`. The bounds are long
    // long so that the largest seed, 4294967295, fits. The setters refer to this function's
    // locals, so the parser must not be used after it returns.
    auto number = [](const char* option, long long lo, long long hi, auto set) {
        return [=](const std::string& v) { set(cli::wholeNumber(option, v, lo, hi)); };
    };
    // An empty name is refused here because it would still fill the optional, and a filled
    // optional is what selects a mode.
    auto file = [](const char* option, std::optional<std::filesystem::path>& field) {
        return [option, &field](const std::string& v) {
            if (v.empty()) throw cli::UsageError(std::string(option) + " needs a file name");
            field = v;
        };
    };
    // Shared by --class and --against-class; the option's name is passed in so that the message
    // names the right one.
    auto carClassOf = [](const char* option, const std::string& v) {
        auto code = classCodeOf(v);
        if (!code) throw cli::UsageError(std::string(option) + " must be s, m, b or sprint, not '" + v + "'");
        return *code;
    };
    auto& setup = options.setup;
    cli::OptionParser parser;
    parser.flag("--help", [&] { options.help = true; })
        .flag("-h", [&] { options.help = true; })
        .value("--track", number("--track", 1, race::kTrackCount, [&](long long n) { setup.track = static_cast<int>(n), track = true; }))
        .value("--class",
               [&](const std::string& v) {
                   // The code goes to the race, while the name as typed is kept for the JSON line.
                   setup.classCode = carClassOf("--class", v);
                   options.className = v;
                   carClass = true;
               })
        .value("--against-class", [&](const std::string& v) { againstClass = carClassOf("--against-class", v); })
        .value("--laps", number("--laps", 1, race::kMostPublishedLaps, [&](long long n) { setup.laps = static_cast<int>(n), laps = true; }))
        .value("--opponents",
               number("--opponents", 0, 9, [&](long long n) { setup.opponents = static_cast<int>(n), opponents = true; }))
        .value("--difficulty",
               number("--difficulty", 1, 3, [&](long long n) { setup.difficulty = static_cast<int>(n), difficulty = true; }))
        .value("--seed", number("--seed", 0, std::numeric_limits<std::uint32_t>::max(),
                                [&](long long n) { setup.seed = static_cast<std::uint32_t>(n), seed = true; }))
        .value("--car", number("--car", 1, race::kCarsPerClass, [&](long long n) { setup.carId = static_cast<int>(n), car = true; }))
        .value("--upgrades",
               [&](const std::string& v) {
                   // With the spelling settled here, the searches below can be plain substring
                   // tests: "engine,tyres" sets both upgrades and "none" matches neither, giving 0
                   // and 0. The order is fixed, so "tyres,engine" is refused.
                   if (v != "none" && v != "engine" && v != "tyres" && v != "engine,tyres")
                       throw cli::UsageError("--upgrades must be none, engine, tyres or engine,tyres, not '" + v + "'");
                   setup.engineUpgrade = v.find("engine") != std::string::npos ? race::kBestUpgrade : 0;
                   setup.tyreUpgrade = v.find("tyres") != std::string::npos ? race::kBestUpgrade : 0;
                   upgrades = true;
               })
        .value("--side", number("--side", 1, 2, [&](long long n) { side = static_cast<int>(n); }))
        .value("--against-car", number("--against-car", 1, race::kCarsPerClass, [&](long long n) { againstCar = static_cast<int>(n); }))
        .value("--check", file("--check", options.check))
        .value("--record", file("--record", options.record))
        .value("--against", file("--against", options.against))
        .value("--time", [&](const std::string& v) {
            double seconds = 0;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seconds);
            // Comparing `end` refuses trailing characters, as in "61.5s". The range test is
            // negated as a whole because from_chars also reads "nan", for which both comparisons
            // are false.
            if (ec != std::errc() || end != v.data() + v.size() || !(seconds >= 0 && seconds < 1e6))
                throw cli::UsageError("--time must be a race time in seconds, not '" + v + "'");
            time = seconds;
        });
    try {
        parser.parse(args);
    } catch (const cli::UsageError& e) {
        error = e.what();
        return std::nullopt;
    }
    // Help skips the tests for missing options, but a bad value elsewhere on the line has already
    // been reported above.
    if (options.help) return options;
    if (options.check) {
        // --against-car and --against-class must be tested here, since this branch returns before
        // the general test for them below.
        if (options.online() || againstCar || againstClass || laps || opponents || difficulty || seed) {
            error = "--check takes only --track, --class, --car, --upgrades, --side and --time";
            return std::nullopt;
        }
        if (!track || !carClass || !side || !time) {
            error = "--check needs --track, --class, --side and --time";
            return std::nullopt;
        }
        // As the race service judges a race published without saying: car 12 unless given, both upgrades.
        if (!car) setup.carId = race::kCarsPerClass;
        // The flags decide, not the values: an explicit --upgrades none must keep its zeroes, just
        // as an explicit --car 7 must stay 7 although it equals the default.
        if (!upgrades) setup.engineUpgrade = setup.tyreUpgrade = race::kBestUpgrade;
        options.side = *side;
        options.time = *time;
        return options;
    }
    if (time) {
        error = "--time needs --check FILE";
        return std::nullopt;
    }
    // With --record alone the player starts on spot 1, so --side has no use there either.
    if ((side || againstCar || againstClass) && !options.against) {
        error = "--side, --against-car and --against-class need --against FILE";
        return std::nullopt;
    }
    if (options.online()) {
        // Only the first one given is named: --difficulty 2 --laps 5 reports --laps. --seed is not
        // in the list and may be given, but need not be.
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
        options.setup.laps = race::kOnlineLaps;
        // The recorded car falls back to the player's own class and car id. For example, --class m
        // --car 3 --against FILE gives spot 2, class 2 and car 3 as the first three values.
        options.setup.online = race::OnlineSetup{options.against ? side.value_or(2) : 1,
                                                 classIndexOf(againstClass.value_or(options.setup.classCode)),
                                                 againstCar.value_or(options.setup.carId), 1};
        return options;
    }
    // An ordinary race must spell out all six; --car and --upgrades may be left out. The order
    // here is the order of reporting, so with --class and --seed both absent the message names
    // --class.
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
