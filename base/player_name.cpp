#include "base/player_name.h"

#include <cstdint>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace base {

namespace {

bool isHidden(UChar32 c) {
    const auto type = static_cast<UCharCategory>(u_charType(c));
    return type == U_CONTROL_CHAR || type == U_FORMAT_CHAR || type == U_LINE_SEPARATOR ||
           type == U_PARAGRAPH_SEPARATOR || type == U_PRIVATE_USE_CHAR || type == U_UNASSIGNED ||
           u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

// Characters that draw nothing although Unicode counts them as visible symbols or letters.
bool drawsNothing(UChar32 c) {
    return c == 0x2800 /* Braille pattern blank */ || c == 0x3164 || c == 0xffa0 || c == 0x115f || c == 0x1160 /* Hangul fillers */ ||
           c == 0x1d159 || (c >= 0x1d173 && c <= 0x1d17a) /* musical blanks and format marks */;
}

// Calls `look` with each character of `text` until it answers a fault; a byte that starts no
// well-formed character comes as a negative one. A text too long to walk is not UTF-8 to us.
template <class Look>
NameFault firstFault(std::string_view text, Look look) {
    if (text.size() > static_cast<size_t>(INT32_MAX)) return NameFault::NotUtf8;
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t at = 0; at < length;) {
        UChar32 c;
        U8_NEXT(text.data(), at, length, c);
        if (NameFault fault = look(c); fault != NameFault::None) return fault;
    }
    return NameFault::None;
}

}  // namespace

NameFault listFault(std::string_view name) {
    if (name.size() > kLongestPlayerName) return NameFault::TooLong;
    return firstFault(name, [](UChar32 c) {
        if (c < 0) return NameFault::NotUtf8;
        if (c < 0x20 || (c >= 0x7f && c < 0xa0)) return NameFault::Control;
        if (c < 0x80 && kNameBreakers.find(static_cast<char>(c)) != std::string_view::npos) return NameFault::Breaker;
        return NameFault::None;
    });
}

NameFault showFault(std::string_view name) {
    UChar32 previous = 0;
    const NameFault fault = firstFault(name, [&previous](UChar32 c) {
        if (u_hasBinaryProperty(c, UCHAR_BIDI_CONTROL)) return NameFault::TurnsDirection;
        if (isHidden(c) || drawsNothing(c)) return NameFault::Invisible;
        if (u_isUWhiteSpace(c) && c != ' ') return NameFault::OddSpace;
        if (c == ' ' && previous == ' ') return NameFault::TwoSpaces;
        previous = c;
        return NameFault::None;
    });
    if (fault != NameFault::None) return fault;
    if (!name.empty() && (name.front() == ' ' || name.back() == ' ')) return NameFault::EdgeSpace;
    return NameFault::None;
}

bool isPlainText(std::string_view text) {
    return firstFault(text, [](UChar32 c) {
               if (c < 0 || isHidden(c) || u_hasBinaryProperty(c, UCHAR_BIDI_CONTROL) || (u_isUWhiteSpace(c) && c != ' '))
                   return NameFault::Invisible;
               return NameFault::None;
           }) == NameFault::None;
}

}  // namespace base
