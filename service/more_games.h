#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace service {

// The list of the maker's other games that the game's more-games screen shows, read once from a
// folder: games.txt holds one game per line, four fields separated by tabs - the icon (a PNG file
// in the same folder, or an http(s) address), a free text, the game's Android name and its iOS
// store id. Empty lines and lines starting with "#" are skipped.
class MoreGames {
public:
    // Throws std::runtime_error when games.txt cannot be read. Lines that cannot be served are
    // skipped with a warning on stderr.
    static MoreGames load(const std::filesystem::path& folder);

    // The records, each ended by "<SPLAT>", fields separated by "<SPLIT>"; icon files of the folder
    // are named by their address under `iconBaseUrl`.
    std::string listBody(const std::string& iconBaseUrl) const;
    // The bytes of an icon file named in games.txt.
    const std::string* icon(const std::string& fileName) const;
    size_t size() const { return games_.size(); }

private:
    struct Game {
        std::string icon;  // a file name of the folder, or a whole address
        bool iconIsFile = false;
        std::string info, androidName, iosId;
    };
    std::vector<Game> games_;
    std::map<std::string, std::string> icons_;
};

// An icon file name the service serves: letters, digits, "-" and "_", then ".png".
bool isIconFileName(const std::string& name);

}  // namespace service
