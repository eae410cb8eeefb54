#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// The layer a source file belongs to: the first folder of its path inside the source tree.
std::string layerOf(const std::string& path) { return path.substr(0, path.find('/')); }

const std::set<std::string> kShared = {"game", "engine", "race"};
const std::set<std::string> kRaceScreensAndShared = {"racing", "network", "shop", "game", "engine", "race"};

// What each layer may include besides itself. At the ground the race simulation (race) and the
// engine; above them the shared game layer (game); above that the race screens every mode drives
// (racing), the race service client (network) and the shop (shop); then the game areas, which
// never include one another; the program's top (app) over everything. The command-line parser and
// the small helpers of base/, at the very bottom, are open to everyone.
const std::map<std::string, std::set<std::string>> kMayInclude = {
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
};

}  // namespace

TEST(IncludeLayers, NoIncludePointsUpOrAcrossTheGameAreas) {
    const fs::path root = CT2_SOURCE_DIR;
    const std::regex include(R"(^\s*#\s*include\s+"([^"]+)\")");
    int checked = 0;
    for (const char* folder : {"base", "cli", "engine", "race", "game", "racing", "network", "shop", "ghost", "online", "champ", "menus", "promo", "service"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            const std::string path = fs::relative(entry.path(), root).generic_string();
            const std::string layer = layerOf(path);
            const std::set<std::string>& allowed = kMayInclude.at(layer);
            std::ifstream file(entry.path());
            std::string line;
            std::smatch match;
            while (std::getline(file, line)) {
                if (!std::regex_search(line, match, include)) continue;
                const std::string target = layerOf(match[1].str());
                ++checked;
                EXPECT_TRUE(target == layer || target == "base" || target == "cli" || allowed.contains(target)) << path << " includes " << match[1];
            }
        }
    }
    EXPECT_GT(checked, 300) << "the source tree was not found";
}
