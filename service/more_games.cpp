/*
 * Reads games.txt and its icon files into memory once, then answers from there. load splits each
 * line into fields, skips with a warning what it cannot serve, and puts the bytes of local icons
 * in a map by file name. listBody joins the kept games into one marker-separated text, and icon
 * looks up bytes in the map, so neither goes back to the disk.
 */
#include "service/more_games.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "service/log.h"

namespace service {

namespace {

constexpr size_t kFieldsPerGame = 4;

// getline yields nothing after a final tab, so "a\tb\tc\t" gives three fields, not four, and load
// skips such a line. An empty field between two tabs is kept.
std::vector<std::string> tabFields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t')) fields.push_back(field);
    return fields;
}

bool readWhole(const std::filesystem::path& file, std::string& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream whole;
    whole << in.rdbuf();
    bytes = whole.str();
    return true;
}

// listBody writes the fields unescaped between these markers, so a field holding one would shift
// the fields or records after it.
bool holdsMarker(const std::string& text) {
    return text.find("<SPLIT>") != std::string::npos || text.find("<SPLAT>") != std::string::npos;
}

}  // namespace

bool isIconFileName(const std::string& name) {
    constexpr std::string_view kExtension = ".png";
    // With the 4 characters of ".png" taken off, 1 to 64 are left for the stem. The characters
    // allowed below include no slash and no dot, so a name cannot lead out of the folder.
    if (name.size() <= kExtension.size() || name.size() > 68 || !name.ends_with(kExtension)) return false;
    for (char c : name.substr(0, name.size() - kExtension.size()))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

MoreGames MoreGames::load(const std::filesystem::path& folder) {
    std::ifstream list(folder / "games.txt");
    if (!list) throw std::runtime_error("cannot read " + (folder / "games.txt").string());
    MoreGames games;
    std::string line;
    // The number goes up for comments and empty lines too, so a warning names the line as an
    // editor counts it.
    for (int number = 1; std::getline(list, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        auto fields = tabFields(line);
        auto skip = [&](const std::string& why) {
            logLine(Severity::Warning, "games.txt line " + std::to_string(number) + " skipped: " + why);
        };
        if (fields.size() != kFieldsPerGame) {
            skip("needs 4 tab-separated fields");
            continue;
        }
        if (holdsMarker(line)) {
            skip("holds <SPLIT> or <SPLAT>");
            continue;
        }
        Game game{fields[0], false, fields[1], fields[2], fields[3]};
        if (!game.icon.starts_with("http://") && !game.icon.starts_with("https://")) {
            std::string bytes;
            // The name is checked before it is joined to the folder, so a name of the wrong form
            // opens no file.
            if (!isIconFileName(game.icon) || !readWhole(folder / game.icon, bytes)) {
                skip("icon " + game.icon + " is not a readable PNG file name of the folder");
                continue;
            }
            game.iconIsFile = true;
            // Games sharing an icon file share one entry; it is read again and overwritten under
            // the same key.
            games.icons_[game.icon] = std::move(bytes);
        }
        games.games_.push_back(std::move(game));
    }
    return games;
}

std::string MoreGames::listBody(const std::string& iconBaseUrl) const {
    std::string body;
    for (const auto& game : games_) {
        // The base address and the file name are joined as they are, so `iconBaseUrl` has to bring
        // its own closing slash.
        body += (game.iconIsFile ? iconBaseUrl + game.icon : game.icon) + "<SPLIT>" + game.info + "<SPLIT>" +
                game.androidName + "<SPLIT>" + game.iosId + "<SPLAT>";
    }
    return body;
}

const std::string* MoreGames::icon(const std::string& fileName) const {
    auto found = icons_.find(fileName);
    // The pointer leads into the map and is good only as long as this MoreGames lives; an unlisted
    // name gives nullptr.
    return found == icons_.end() ? nullptr : &found->second;
}

}  // namespace service
