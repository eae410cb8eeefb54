#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// Reads the sources for the facts that must be written in one place only: a second copy of a
// rule or a channel, or a stored key written by its name, fails here rather than drifting apart.

namespace {

namespace fs = std::filesystem;

struct Source {
    std::string path;  // inside the source tree
    std::string text;
};

// Every .h and .cpp of the program, the service, the tools and the benchmarks (not the tests,
// which set up boxes with any key and value on purpose).
std::vector<Source> programSources() {
    const fs::path root = CT2_SOURCE_DIR;
    std::vector<Source> sources;
    for (const char* folder : {"base", "cli", "engine", "race", "game", "racing", "network", "shop", "ghost", "online",
                               "champ", "menus", "promo", "app", "service", "tools", "bench"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            std::ifstream file(entry.path());
            std::stringstream text;
            text << file.rdbuf();
            sources.push_back({fs::relative(entry.path(), root).generic_string(), text.str()});
        }
    }
    return sources;
}

struct Fact {
    const char* what;
    const char* pattern;  // a declaration or a spelling of the fact
    const char* home;     // the one file allowed to hold it
};

}  // namespace

TEST(FactsOnce, EachRuleAndChannelIsWrittenInItsOneHome) {
    const Fact facts[] = {
        {"a sound channel", R"(constexpr\s+int\s+k\w*Channel\s*=)", "game/sound_channels.h"},
        {"the track count", R"(constexpr\s+int\s+k\w*Tracks?(Count)?\s*=\s*\d)", "race/race_rules.h"},
        {"the class count", R"(constexpr\s+int\s+k(Class\w*|Classes|AllClasses)\s*=\s*\d)", "race/race_rules.h"},
        {"the cars of a class", R"(constexpr\s+int\s+kCars\w*\s*=\s*\d)", "race/race_rules.h"},
        {"the race-number range", R"(constexpr\s+int\s+k\w*RaceNumber\s*=)", "race/race_rules.h"},
        {"the lap ranges", R"(constexpr\s+int\s+k\w*(Laps)\s*=\s*\d)", "race/race_rules.h"},
        {"the recording size limit", R"(constexpr\s+(std::)?size_t\s+k\w*Recording\w*\s*=\s*\d)", "race/race_rules.h"},
        {"the page size", R"(kRacesPerPage\s*=)", "race/race_rules.h"},
        {"the list orders", R"re(enum\s+class\s+ListOrder\b|"(newest|fastest)")re", "race/race_rules.h"},
        {"no lap yet", R"(kNo\w*LapYet\s*=)", "race/race_rules.h"},
        {"the driving search's work budget", R"(kStatesStepped\w*\s*=)", "race/drivability.h"},
        {"the longest player name", R"(constexpr\s+(std::)?size_t\s+k\w*PlayerName\w*\s*=)", "base/player_name.h"},
        {"the characters a player name may not hold", R"(U_PRIVATE_USE_CHAR|c\s*==\s*',')", "base/player_name.cpp"},
        {"the other grid spot", R"(3\s*-\s*[\w.]*(Spot|Side|Slot|spot|side|slot)\b|==\s*1\s*\?\s*2\s*:\s*1|==\s*2\s*\?\s*1\s*:\s*2)",
         "race/race_rules.h"},
    };
    const std::vector<Source> sources = programSources();
    ASSERT_GT(sources.size(), 300u) << "the source tree was not found";
    for (const Fact& fact : facts) {
        const std::regex pattern(fact.pattern);
        int homes = 0;
        for (const Source& source : sources) {
            if (!std::regex_search(source.text, pattern)) continue;
            if (source.path == fact.home) ++homes;
            else ADD_FAILURE() << source.path << " holds a copy of " << fact.what << "; name the one in " << fact.home;
        }
        EXPECT_EQ(homes, 1) << fact.what << " is no longer declared in " << fact.home;
    }
}

TEST(FactsOnce, StoredKeysAreWrittenOnlyThroughTheirDeclarations) {
    // A box's own store() takes any name: only the typed store of the settings table calls it.
    const std::regex nameStore(R"(\b(scores_?|box)\s*(\.|->)\s*store\s*\()");
    int typed = 0;
    for (const Source& source : programSources()) {
        if (source.path.starts_with("engine/") || source.path == "game/stored_settings.cpp") continue;
        EXPECT_FALSE(std::regex_search(source.text, nameStore))
            << source.path << " stores a key by its name; use game::store with the key's declaration";
        if (source.text.find("game::store(") != std::string::npos) ++typed;
    }
    EXPECT_GT(typed, 20) << "the typed writes were not found";
}
