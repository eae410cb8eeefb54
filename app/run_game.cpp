#include "app/run_game.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <random>
#include <stdexcept>
#include <tuple>

#include "app/box_json.h"
#include "app/command_line.h"
#include "app/data_folder.h"
#include "app/instance_lock.h"
#include "app/scene_list.h"
#include "app/startup.h"
#include "app/window_memory.h"
#include "engine/input_script.h"
#include "engine/platform.h"
#include "engine/system.h"
#include "game/progress_saving.h"

namespace app {

namespace {

// The status the help text promises for a second copy on the same folder.
constexpr int kAlreadyRunning = 3;

std::filesystem::path defaultDataDir() { return engine::userDataFolder("Cindertrack", "Cindertrack2"); }

// Where the pictures and sounds may be, first found first: CT2_ASSETS when set; beside the
// program in the build tree; in the data folder of an installation (the same place relative to
// the program wherever the installation was put).
std::vector<std::filesystem::path> assetPlaces() {
    if (const char* env = std::getenv("CT2_ASSETS"); env && *env) return {env};
    const std::filesystem::path dir = engine::programFolder();
    return {dir / "assets", (dir / CT2_INSTALLED_ASSETS).lexically_normal()};
}

// The first place that holds the pictures; without any the game could show nothing.
std::filesystem::path assetRoot() {
    const auto places = assetPlaces();
    std::string looked;
    for (const auto& place : places) {
        std::error_code error;
        if (std::filesystem::is_directory(place / "images", error)) return place;
        looked += (looked.empty() ? "" : " and ") + place.string();
    }
    throw std::runtime_error("cannot find the game's pictures and sounds: looked in " + looked +
                             " (CT2_ASSETS=DIR names their folder)");
}

// Downloaded icons of the more-games list, in the user's own cache folder.
std::filesystem::path cacheDir() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') return std::filesystem::path(xdg) / "cindertrack";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".cache/cindertrack";
    return std::filesystem::temp_directory_path() / ("cindertrack-" + std::to_string(getuid()));
}

game::Config makeConfig(const CommandLine& options) {
    game::Config config;
    config.dataDir = options.dataDir ? *options.dataDir : defaultDataDir();
    config.tempDir = cacheDir();
    config.assetRoot = assetRoot();
    if (options.serviceUrl) config.serviceUrl = *options.serviceUrl;
    if (options.country) config.country = *options.country;
    config.autopilot = options.autopilot;
    return config;
}

// Told on stderr, and in a message box when the game has a window.
void tellPlayer(const CommandLine& options, const std::string& message) {
    std::fprintf(stderr, "cindertrack: %s\n", message.c_str());
    if (!options.headless) engine::showSystemWarning("Cindertrack 2", message);
}

// Quitting is the last chance to write what could not be saved before.
void saveBeforeQuitting(const CommandLine& options, game::Game& game) {
    // Stays silent when nothing is unsaved or when this last save works; the player is told only
    // about a real loss.
    if (!game.scores.has_unsaved_changes() || game.scores.save()) return;
    game.rt.trace("unsaved at quit " + game::refusalReason(game.scores));
    tellPlayer(options, "your latest progress could not be saved (" + game::refusalReason(game.scores) +
                            ") and is lost as the game closes.");
}

// Everything a running game holds. It lives on the heap, held by the main loop's steps, since a
// web page runs those steps after run() has returned.
struct Session {
    explicit Session(const CommandLine& commandLine) : options(commandLine) {}

    CommandLine options;
    game::Config config;
    std::unique_ptr<InstanceLock> lock;
    std::optional<engine::InputScript> script;
    std::unique_ptr<engine::StorageBox> scores;
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<game::Game> game;
    std::unique_ptr<WindowMemory> window;
    bool started = false;
    int failure = 0;  // the exit status when the first scene cannot be shown

    // One tick of the main loop; false once the game is over.
    bool tick() {
        if (rt->quitRequested() || (options.frames && rt->clock.tick() >= *options.frames)) return false;
        if (script) script->feed(*rt);
        if (lock && lock->rang()) {
            rt->trace("raise window");
            rt->raiseWindow();
        }
        rt->step();
        if (script) script->takeShots(*rt);
        return true;
    }

    int finish() {
        window->remember();
        saveBeforeQuitting(options, *game);
        bool shotFailed = options.screenshot && !rt->screenshot(*options.screenshot);
        if (!rt->headless()) {
            char line[80];
            std::snprintf(line, sizeof line, "drawn %lld frames in %.2f s", static_cast<long long>(rt->picturesDrawn()),
                          rt->drawingSeconds());
            rt->trace(line);
        }
        return shotFailed ? 1 : rt->exitCode();
    }
};

int run(const CommandLine& options) {
    auto session = std::make_shared<Session>(options);
    game::Config& config = session->config;
    config = makeConfig(options);
    makeDataFolder(config.dataDir);
    std::error_code cannotMake;
    // A folder that could not even be made holds no box to guard: the game plays from memory.
    const bool folderMade = std::filesystem::is_directory(config.dataDir, cannotMake);
    if (folderMade) session->lock = InstanceLock::take(config.dataDir);
    // The running copy's window comes to the front, which says it all; no dialog waits for a click.
    if (folderMade && !session->lock) {
        if (InstanceLock::ringHolder(config.dataDir)) std::fprintf(stderr, "cindertrack: asked the running copy to show its window\n");
        std::fprintf(stderr, "cindertrack: Cindertrack 2 is already running on the data folder %s; use that window, or close it first.\n",
                     config.dataDir.string().c_str());
        return kAlreadyRunning;
    }
    if (options.input) session->script = engine::InputScript::load(*options.input);

    engine::RuntimeOptions runtimeOptions;
    // Printing the box needs neither a window nor a sound device.
    runtimeOptions.headless = options.headless || options.printBox;
    runtimeOptions.appId = CT2_APP_ID;
    runtimeOptions.icon = config.assetRoot / "icon.png";
    runtimeOptions.assetRoot = config.assetRoot;
    runtimeOptions.seed = options.seed ? *options.seed : std::random_device{}();
    runtimeOptions.trace = options.trace;
    runtimeOptions.quietLibraries = !options.verbose;

    session->scores = openScores(config);
    auto& scores = *session->scores;
    applyStoredWindow(scores, runtimeOptions);
    if (options.windowSize) {
        std::tie(runtimeOptions.windowWidth, runtimeOptions.windowHeight) = *options.windowSize;
        if (options.headless) std::tie(runtimeOptions.pictureWidth, runtimeOptions.pictureHeight) = *options.windowSize;
    }
    if (options.picturesPerSecond) runtimeOptions.picturesPerSecond = *options.picturesPerSecond;
    session->rt = std::make_unique<engine::Runtime>(runtimeOptions);
    auto& rt = *session->rt;
    if (!rt.headless())
        rt.trace("pictures per second " + (options.picturesPerSecond ? std::to_string(*options.picturesPerSecond) : std::string("display")));
    session->game = std::make_unique<game::Game>(rt, scores, config);
    auto& game = *session->game;
    auto& scenes = game.scenes;
    startUp(game, options.sets);
    rt.setLetterBox(game::flagSetting(scores, game::settings::LetterBox));
    session->window = std::make_unique<WindowMemory>(rt, scores);

    if (options.printBox) {
        std::cout << boxToJson(scores).dump() << std::endl;
        return 0;
    }

    registerScenes(game);
    scenes.onSceneShown = [&rt](const std::string& name) {
        rt.trace("scene " + name);
        // What the menu needs came first; the rest of the files may come now.
        if (name == "menu") engine::laterFilesHere();
    };
    Session& s = *session;
    scenes.onMissingScene = [&s](const std::string& name) {
        std::fprintf(stderr, "cindertrack: there is no scene named '%s' in this build\n", name.c_str());
        s.rt->trace("missing-scene " + name);
        if (!s.started) s.failure = 1;
    };
    game::tellWhenProgressCannotBeSaved(game);
    scenes.gotoScene(options.scene);
    session->started = true;
    if (session->failure) return session->failure;

    return engine::runMainLoop(rt, [session] { return session->tick(); }, [session] { return session->finish(); });
}

}  // namespace

int runGame(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParsedCommandLine parsed = parseCommandLine(args);
    // Tested first because options is empty after an error and must not be read.
    if (!parsed.options) {
        std::fprintf(stderr, "cindertrack: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options->help) {
        std::fputs(commandLineHelp(), stdout);
        return 0;
    }
    if (parsed.options->version) {
        std::printf("cindertrack %s\n", CT2_VERSION);
        return 0;
    }
    // Catches, among others, the runtime_error that InstanceLock::take throws for a folder it
    // cannot open or lock.
    try {
        return run(*parsed.options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cindertrack: %s\n", e.what());
        return 1;
    }
}

}  // namespace app
