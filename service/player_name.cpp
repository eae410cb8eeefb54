#include "service/player_name.h"

#include "service/bad_request.h"

namespace service {

namespace {

// Length of the UTF-8 sequence starting at `at`, or 0 when it is not well formed.
size_t utf8SequenceLength(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    uint32_t code = 0;
    if (lead < 0x80) return 1;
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
    if (overlong || surrogate || code > 0x10ffff) return 0;
    // C1 control characters (U+0080 to U+009F).
    if (length == 2 && code < 0xa0) return 0;
    return length;
}

}  // namespace

std::string defaultPlayerName(int64_t accountId) { return "Player" + std::to_string(100 + accountId); }

std::string playerNameKey(std::string_view name) {
    std::string key(name);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

void checkPlayerName(std::string_view name) {
    if (name.size() > kMaxPlayerNameBytes) throw BadRequest(400, "name too long");
    for (size_t at = 0; at < name.size();) {
        const size_t length = utf8SequenceLength(name, at);
        if (length == 0) throw BadRequest(400, "name is not UTF-8 text");
        const char c = name[at];
        if (length == 1 && (static_cast<unsigned char>(c) < 0x20 || c == 0x7f))
            throw BadRequest(400, "name holds a control character");
        if (c == '\'' || c == ',' || c == '/' || c == '"') throw BadRequest(400, "name holds ' , / or \"");
        at += length;
    }
}

bool reservedForAnotherAccount(std::string_view nameKey, int64_t accountId) {
    constexpr std::string_view kPrefix = "player";
    if (!nameKey.starts_with(kPrefix) || nameKey.size() == kPrefix.size()) return false;
    for (char c : nameKey.substr(kPrefix.size()))
        if (c < '0' || c > '9') return false;
    return nameKey != playerNameKey(defaultPlayerName(accountId));
}

}  // namespace service
