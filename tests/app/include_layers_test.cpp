#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every folder of the program's own code, the tools included.
const char* const kSourceFolders[] = {"app",    "base",  "cli",   "engine", "race",  "game",    "racing", "network",
                                      "shop",   "ghost", "online", "champ", "menus", "promo", "service", "tools"};

// The layer a source file belongs to: the first folder of its path inside the source tree.
std::string layerOf(const std::string& path) { return path.substr(0, path.find('/')); }

const std::set<std::string> kShared = {"game", "engine", "race"};
const std::set<std::string> kRaceScreensAndShared = {"racing", "network", "shop", "game", "engine", "race"};

// What each layer may include besides itself. At the ground the race simulation (race) and the
// engine; above them the shared game layer (game); above that the race screens every mode drives
// (racing), the race service client (network) and the shop (shop); then the game areas, which
// never include one another; the program's top (app) over everything. The tools stand beside the
// game, on the simulation and the engine. The command-line parser and the small helpers of base/,
// at the very bottom, are open to everyone.
const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"app", {"racing", "network", "shop", "game", "ghost", "online", "champ", "menus", "promo", "engine", "race"}},
    {"base", {}},
    {"cli", {}},
    {"engine", {}},
    {"race", {}},
    {"game", {"engine", "race"}},
    {"racing", kShared},
    {"network", kShared},
    {"shop", kShared},
    {"ghost", kRaceScreensAndShared},
    {"online", kRaceScreensAndShared},
    {"champ", kRaceScreensAndShared},
    {"menus", kRaceScreensAndShared},
    {"promo", kRaceScreensAndShared},
    {"service", {"race"}},
    {"tools", {"engine", "race"}},
};

// The libraries that one part of the program keeps to itself: an include of `header...` in
// angle brackets may stand only in a file whose path matches `owners`. Any other angle include
// (the standard library, JSON, SQLite) is open to every file.
struct LibraryRule {
    std::string header;
    std::string library;
    std::regex owners;
};

const std::vector<LibraryRule>& libraryRules() {
    static const std::vector<LibraryRule> rules = {
        // The asset generator draws and writes pictures with SDL at build time; the game itself
        // reaches SDL only through the engine, whose headers keep it to themselves.
        {"SDL", "SDL", std::regex(R"(engine/\w+\.cpp|tools/assets/.*)")},
        {"box2d/", "Box2D", std::regex(R"(race/.*)")},
        {"curl/", "curl", std::regex(R"(engine/http_client\.cpp)")},
        {"AL/", "OpenAL", std::regex(R"(engine/audio\.cpp)")},
        {"sndfile", "sndfile", std::regex(R"(engine/audio\.cpp|tools/assets/.*)")},
        {"boost/", "Boost", std::regex(R"(service/.*)")},
        {"emscripten", "the web page's platform", std::regex(R"(engine/\w+_web\.cpp)")},
    };
    return rules;
}

struct Include {
    std::string file;    // the including file, from the source root
    std::string target;  // as written between the quotes or the angle brackets
    bool angled = false;
};

// Calls `seen` for every include of every .h and .cpp file of the program's own folders.
void forEachInclude(const std::function<void(const Include&)>& seen) {
    const fs::path root = CT2_SOURCE_DIR;
    const std::regex include(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    for (const char* folder : kSourceFolders) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            const std::string path = fs::relative(entry.path(), root).generic_string();
            std::ifstream file(entry.path());
            std::string line;
            std::smatch match;
            while (std::getline(file, line))
                if (std::regex_search(line, match, include)) seen({path, match[2].str(), match[1].str() == "<"});
        }
    }
}

}  // namespace

TEST(IncludeLayers, NoIncludePointsUpOrAcrossTheGameAreas) {
    int checked = 0;
    forEachInclude([&](const Include& include) {
        if (include.angled) return;
        const std::string layer = layerOf(include.file);
        // A name without a folder is a file beside the one that includes it.
        const std::string target = include.target.find('/') == std::string::npos ? layer : layerOf(include.target);
        const std::set<std::string>& allowed = kMayInclude.at(layer);
        ++checked;
        EXPECT_TRUE(target == layer || target == "base" || target == "cli" || allowed.contains(target))
            << include.file << " includes \"" << include.target << "\"";
    });
    EXPECT_GT(checked, 300) << "the source tree was not found";
}

TEST(IncludeLayers, EachLibraryIsIncludedOnlyByThePartThatOwnsIt) {
    std::map<std::string, int> byOwners;
    forEachInclude([&](const Include& include) {
        if (!include.angled) return;
        for (const LibraryRule& rule : libraryRules()) {
            if (!include.target.starts_with(rule.header)) continue;
            const bool owned = std::regex_match(include.file, rule.owners);
            EXPECT_TRUE(owned) << include.file << " includes <" << include.target << ">, but " << rule.library
                               << " is kept to its own part of the program";
            if (owned) ++byOwners[rule.library];
        }
    });
    // A rule whose header or owners no longer match anything would pass whatever happens.
    for (const LibraryRule& rule : libraryRules())
        EXPECT_GT(byOwners[rule.library], 0) << "no file includes " << rule.library << " where the rule expects it";
}
