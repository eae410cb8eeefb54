// The bytes of a personal ghost file ("myghost1.json" in the documents folder), as a damaged or
// edited file would hold them.
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "ghost/personal_ghosts.h"

namespace {

const std::filesystem::path& documents() {
    static const std::filesystem::path made = [] {
        auto path = std::filesystem::temp_directory_path() / ("ct2-fuzz-ghost-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    static const bool removedAtExit = std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(documents(), ignored);
    }) == 0;
    (void)removedAtExit;
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::ofstream(ghost::personalGhostFile(documents(), 1), std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (auto kept = ghost::loadPersonalGhost(documents(), 1)) kept->seconds();
    return 0;
}
