/*
 * Checks a player name one code point at a time.
 */
#include "game/network/player_name.h"

#include <unicode/utf8.h>

namespace online {

namespace {

bool isControl(UChar32 c) { return c < 0x20 || (c >= 0x7f && c < 0xa0); }

}  // namespace

bool isPlayerName(std::string_view name) {
    // Checking the size first also keeps the cast to int32_t in range.
    if (name.size() > kLongestPlayerName) return false;
    const auto length = static_cast<int32_t>(name.size());
    for (int32_t at = 0; at < length;) {
        UChar32 c;
        // Moves `at` past the sequence read and sets c negative for malformed UTF-8.
        U8_NEXT(name.data(), at, length, c);
        if (c < 0 || isControl(c)) return false;
        if (c == '\'' || c == ',' || c == '/' || c == '"') return false;
    }
    return true;
}

}  // namespace online
