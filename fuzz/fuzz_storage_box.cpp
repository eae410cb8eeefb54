// The bytes of a storage box file, as a damaged or edited file would hold them: the box opens
// (setting a damaged file aside) and every stored value reads back.
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/storage_box.h"

namespace {

const std::filesystem::path& folder() {
    static const std::filesystem::path made = [] {
        auto path = std::filesystem::temp_directory_path() / ("ct2-fuzz-box-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    static const bool removedAtExit = std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder(), ignored);
    }) == 0;
    (void)removedAtExit;
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder(), ignored)) std::filesystem::remove(entry.path(), ignored);
    const auto file = folder() / "scores.db";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (auto box = engine::StorageBox::open(file)) {
        for (const char* key : {"UserID", "UserName", "TrackID", "CarNumber", "ChampSession", "isEU"}) box->retrieve(key);
        box->store("TrackID", 3);
        box->save();
    }
    return 0;
}
