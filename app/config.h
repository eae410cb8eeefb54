#pragma once
#include <filesystem>
#include <string>

namespace app {

// Values the game needs that are not part of its logic: where things live and which services it
// talks to. They come from the command line (and, for the service, its default local address).
struct Config {
    std::filesystem::path dataDir;       // the storage box and the documents folder
    std::filesystem::path tempDir;       // cached downloads
    std::filesystem::path assetRoot;     // generated pictures and sounds
    std::string serviceUrl = "http://127.0.0.1:8642";  // the race service's base address
    std::string country;                 // locale country override; empty = read the environment
};

}  // namespace app
