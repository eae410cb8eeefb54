#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// The layer a source file belongs to, from its path inside the source tree: the race simulation
// and the engine at the ground, the shared game layer above them, the game areas above that and
// the program's top (app) over everything.
std::string layerOf(const std::string& path) {
    if (path.starts_with("race/sim/")) return "sim";
    return path.substr(0, path.find('/'));
}

// What each layer may include besides itself; a game area never includes another game area. The
// command-line parser and the small helpers of base/, at the very bottom, are open to everyone.
const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"base", {}},
    {"cli", {}},
    {"engine", {}},
    {"sim", {}},
    {"game", {"engine", "sim"}},
    {"race", {"game", "engine", "sim"}},
    {"ghost", {"game", "engine", "sim"}},
    {"online", {"game", "engine", "sim"}},
    {"champ", {"game", "engine", "sim"}},
    {"menus", {"game", "engine", "sim"}},
    {"promo", {"game", "engine", "sim"}},
    {"service", {"sim"}},
};

}  // namespace

TEST(IncludeLayers, NoIncludePointsUpOrAcrossTheGameAreas) {
    const fs::path root = CT2_SOURCE_DIR;
    const std::regex include(R"(^\s*#\s*include\s+"([^"]+)\")");
    int checked = 0;
    for (const char* folder : {"base", "cli", "engine", "game", "race", "ghost", "online", "champ", "menus", "promo", "service"}) {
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
