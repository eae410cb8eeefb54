/*
 * Builds the request for a list of games, turns the answer into checked records and derives a file
 * path and a store address from each. The order matters: cachedIcon and storePageOf insert the
 * name as it is and rely on parseMoreGames having checked it. isPngFile then tells whether the
 * file at such a path can be shown.
 */
#include "promo/more_games_list.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>

namespace promo {

namespace {

constexpr const char* kRecordEnd = "<SPLAT>";
constexpr const char* kFieldSeparator = "<SPLIT>";
constexpr size_t kLongestName = 100;

// Text with n markers gives n + 1 pieces, empty ones included, so a field keeps its position even
// when an earlier one is blank.
std::vector<std::string> splitAt(const std::string& text, const std::string& marker) {
    std::vector<std::string> pieces;
    size_t from = 0;
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, from)) {
        pieces.push_back(text.substr(from, at - from));
        from = at + marker.size();
    }
    pieces.push_back(text.substr(from));
    return pieces;
}

bool isPlainName(const std::string& name) {
    // Refusing a leading dot rules out "." and "..", and the loop below lets no slash through, so
    // the name cannot point outside the folder.
    if (name.empty() || name.size() > kLongestName || name.front() == '.') return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '.' && c != '-' && c != '_') return false;
    return true;
}

bool isWebAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

}  // namespace

std::string moreGamesRequestUrl(const game::Config& config, bool android) {
    std::string list = config.moreGamesUrl;
    if (list.empty()) {
        // Trailing slashes are dropped so that exactly one stands before the path.
        list = config.serviceUrl;
        while (!list.empty() && list.back() == '/') list.pop_back();
        list += "/moregames/list";
    }
    // An address that already has a query gets the new parameters added to it with "&".
    list += list.find('?') == std::string::npos ? "?" : "&";
    return list + (android ? "SHOWTYPE=2" : "OS=IOS&SHOWTYPE=2");
}

std::optional<std::vector<MoreGame>> parseMoreGames(const std::string& body, bool android) {
    if (body.find(kRecordEnd) == std::string::npos) return std::nullopt;
    std::vector<std::string> records = splitAt(body, kRecordEnd);
    // splitAt returns at least one piece, so there is one to remove.
    records.pop_back();  // whatever follows the last marker
    std::vector<MoreGame> games;
    std::set<std::string> names;
    const size_t nameField = android ? 2 : 3;
    for (const std::string& record : records) {
        // Counts accepted games, so rejected records do not use up the limit.
        if (games.size() == kMostGames) break;
        const std::vector<std::string> fields = splitAt(record, kFieldSeparator);
        // Android needs at least three fields, iOS four.
        if (fields.size() <= nameField) continue;
        MoreGame game{fields[0], fields[nameField]};
        // The name is recorded only after the other checks pass, so a rejected record does not
        // block a later good one of the same name.
        if (!isWebAddress(game.iconUrl) || !isPlainName(game.name) || !names.insert(game.name).second) continue;
        games.push_back(std::move(game));
    }
    return games;
}

std::filesystem::path cachedIcon(const std::filesystem::path& tempDir, const MoreGame& game) {
    return tempDir / (game.name + ".png");
}

bool isPngFile(const std::filesystem::path& file) {
    static const char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    std::ifstream in(file, std::ios::binary);
    char head[8] = {};
    // A missing file, or one shorter than eight bytes, makes the read fail and gives false.
    return in.read(head, sizeof head) && std::equal(head, head + 8, kSignature);
}

std::string storePageOf(const std::string& store, const MoreGame& game, bool android) {
    return store + (android ? "apps/com.quillory." : "ios/id") + game.name;
}

}  // namespace promo
