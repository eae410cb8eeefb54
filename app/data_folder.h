#pragma once
#include <filesystem>

namespace app {

// Makes the data folder (and any folders above it) when it is missing; the data folder itself is
// made readable by its owner alone, as it holds the account token. An existing folder that other
// users may read or enter is left as it is, with one warning line on stderr.
void makeDataFolder(const std::filesystem::path& dataDir);

}  // namespace app
