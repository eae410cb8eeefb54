/*
 * Tries to create the folder first and looks at its rights only when that fails. Failures are not
 * reported, so the caller must check that the folder exists.
 */
#include "app/data_folder.h"

#include <sys/stat.h>

#include <cstdio>

namespace app {

void makeDataFolder(const std::filesystem::path& dataDir) {
    std::error_code cannotMake;
    if (dataDir.has_parent_path()) std::filesystem::create_directories(dataDir.parent_path(), cannotMake);
    // The rights are set at creation, leaving no moment when others can enter.
    if (::mkdir(dataDir.c_str(), 0700) == 0) return;
    struct stat about {};
    // Rights 0755 leave 055 here and warn; 0700 leaves 0 and returns.
    if (::stat(dataDir.c_str(), &about) != 0 || !S_ISDIR(about.st_mode) || (about.st_mode & 077) == 0) return;
    std::fprintf(stderr,
                 "cindertrack: the data folder %s can be opened by other users (rights %03o); the game leaves it so, "
                 "but 'chmod 700' on it keeps your progress and account to yourself\n",
                 dataDir.c_str(), static_cast<unsigned>(about.st_mode & 0777));
}

}  // namespace app
