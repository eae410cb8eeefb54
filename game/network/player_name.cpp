/*
 * Checks text one code point at a time with ICU, then puts the stricter rules for player names on
 * top.
 */
#include "game/network/player_name.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace online {

namespace {

bool isHidden(UChar32 c) {
    const auto type = static_cast<UCharCategory>(u_charType(c));
    return type == U_CONTROL_CHAR || type == U_FORMAT_CHAR || type == U_LINE_SEPARATOR ||
           type == U_PARAGRAPH_SEPARATOR || type == U_PRIVATE_USE_CHAR || type == U_UNASSIGNED ||
           u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) || u_hasBinaryProperty(c, UCHAR_BIDI_CONTROL);
}

}  // namespace

bool isPlainText(std::string_view text) {
    const auto length = static_cast<int32_t>(text.size());
    // ICU's macros index with int32_t, so a text whose length does not survive the cast is
    // refused.
    if (static_cast<size_t>(length) != text.size()) return false;
    for (int32_t at = 0; at < length;) {
        UChar32 c;
        // Moves `at` past the character and makes c negative on malformed UTF-8.
        U8_NEXT(text.data(), at, length, c);
        if (c < 0 || isHidden(c) || (u_isUWhiteSpace(c) && c != ' ')) return false;
    }
    return true;
}

bool isPlayerName(std::string_view name) {
    if (name.size() > kLongestPlayerName || !isPlainText(name)) return false;
    // front and back need a non-empty name, hence the first test.
    if (!name.empty() && (name.front() == ' ' || name.back() == ' ')) return false;
    if (name.find("  ") != std::string_view::npos) return false;
    return name.find_first_of("',/\"") == std::string_view::npos;
}

}  // namespace online
