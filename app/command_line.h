#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/storage_box.h"

namespace app {

struct CommandLine {
    bool help = false;
    std::optional<std::filesystem::path> dataDir;
    bool headless = false;
    std::optional<int64_t> frames;
    std::optional<uint32_t> seed;
    std::optional<std::string> serviceUrl;
    std::string scene = "loader";
    std::optional<std::filesystem::path> input;
    std::optional<std::filesystem::path> screenshot;
    bool trace = false;
    bool printBox = false;
    bool autopilot = false;
    std::vector<std::pair<std::string, engine::BoxValue>> sets;
    std::optional<std::string> country;
    // The window's size for this run; nothing: the size it had when the game last closed.
    std::optional<std::pair<int, int>> windowSize;
    // At most this many pictures a second in a window; nothing: as many as the display shows.
    std::optional<int> picturesPerSecond;
    bool verbose = false;
    bool version = false;
};

struct ParsedCommandLine {
    std::optional<CommandLine> options;
    std::string error;  // set when options is empty
};

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);
const char* commandLineHelp();

}  // namespace app
