#include "game/network/player_name.h"

#include <cstdint>

namespace online {

namespace {

// Length of the UTF-8 character starting at `at`, or 0 when it is not well formed or is a
// control character (C0, DEL or C1).
size_t characterLength(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x20 || lead == 0x7f) return 0;
    if (lead < 0x80) return 1;
    size_t length = 0;
    uint32_t code = 0;
    if (lead >= 0xc2 && lead <= 0xdf) length = 2, code = lead & 0x1f;
    else if (lead >= 0xe0 && lead <= 0xef) length = 3, code = lead & 0x0f;
    else if (lead >= 0xf0 && lead <= 0xf4) length = 4, code = lead & 0x07;
    else return 0;
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xc0) != 0x80) return 0;
        code = code << 6 | (next & 0x3f);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xd800 && code <= 0xdfff;
    const bool control = code >= 0x80 && code < 0xa0;
    if (overlong || surrogate || control || code > 0x10ffff) return 0;
    return length;
}

}  // namespace

bool isPlayerName(std::string_view name) {
    if (name.size() > kLongestPlayerName) return false;
    for (size_t at = 0; at < name.size();) {
        const size_t length = characterLength(name, at);
        if (length == 0) return false;
        const char c = name[at];
        if (c == '\'' || c == ',' || c == '/' || c == '"') return false;
        at += length;
    }
    return true;
}

}  // namespace online
