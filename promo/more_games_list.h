#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/config.h"

namespace promo {

// One of the maker's other games, as the more-games list gives it.
struct MoreGame {
    std::string iconUrl;  // a PNG picture, http(s) only
    std::string name;     // the Android package name's last part, or the iOS store id
};

constexpr size_t kMostGames = 40;

// The list address from the configuration, asked for the games of this platform.
std::string moreGamesRequestUrl(const game::Config& config, bool android);

// The body of the more-games list: records each ended by "<SPLAT>" (what follows the last one is
// ignored), fields separated by "<SPLIT>": icon address, free text, Android name, iOS store id.
// Nothing when the body has no "<SPLAT>". The name becomes a file name and part of a store
// address, so records whose name is not a plain word of letters, digits, ".", "-" and "_", whose
// icon is not an http(s) address, that lack the field, or that repeat a name are left out, as is
// everything past the first kMostGames games.
std::optional<std::vector<MoreGame>> parseMoreGames(const std::string& body, bool android);

// Where the icon of a game is kept between visits: its name + ".png" in the temporary folder.
std::filesystem::path cachedIcon(const std::filesystem::path& tempDir, const MoreGame& game);
// Whether the file holds a PNG picture (by its signature); a broken download is not shown.
bool isPngFile(const std::filesystem::path& file);

// The game's page in the app store whose address (ending in "/") is `store`.
std::string storePageOf(const std::string& store, const MoreGame& game, bool android);

}  // namespace promo
