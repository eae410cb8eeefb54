/*
 * Decodes Base64 strictly, turning four characters into three bytes at a time and giving up at the
 * first character or fill bit that does not fit.
 */
#include "service/base64.h"

#include <cstdint>

namespace service {

namespace {

int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::optional<std::string> decodeBase64(std::string_view text) {
    // This also makes text[size - 2] below valid, as a non-empty text now has at least four
    // characters.
    if (text.size() % 4 != 0) return std::nullopt;
    size_t fill = 0;
    if (!text.empty() && text.back() == '=') fill = text[text.size() - 2] == '=' ? 2 : 1;
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (size_t at = 0; at < text.size(); at += 4) {
        const bool last = at + 4 == text.size();
        const size_t digits = last ? 4 - fill : 4;
        uint32_t group = 0;
        for (size_t i = 0; i < 4; ++i) {
            int value = 0;
            // Fill positions count as zero bits; a "=" anywhere else reaches sextet and is
            // refused.
            if (i < digits) {
                value = sextet(text[at + i]);
                if (value < 0) return std::nullopt;
            }
            group = group << 6 | static_cast<uint32_t>(value);
        }
        // One fill character leaves 2 bytes (2 spare bits), two leave 1 byte (4 spare bits).
        if ((digits == 3 && (group & 0xff) != 0) || (digits == 2 && (group & 0xffff) != 0)) return std::nullopt;
        // "TWE=" has the digits 19, 22 and 4, so group is 0x4d6100 and the bytes are 0x4d and
        // 0x61, "Ma".
        bytes += static_cast<char>(group >> 16);
        if (digits >= 3) bytes += static_cast<char>(group >> 8 & 0xff);
        if (digits == 4) bytes += static_cast<char>(group & 0xff);
    }
    return bytes;
}

}  // namespace service
