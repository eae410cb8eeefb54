/*
 * Text helpers for player names and request fields: stripping, counting, escaping and the fallback
 * name. They share no state, and each returns a new value.
 */
#include "network/clean_name.h"

namespace network {

std::string cleanName(std::string_view typed) {
    std::string clean;
    for (char c : typed)
        if (c != '\'' && c != ',' && c != '/' && c != '"') clean += c;
    return clean;
}

size_t nameLength(std::string_view name) {
    size_t length = 0;
    // UTF-8 continuation bytes look like 10xxxxxx and are not counted, so the two bytes 0xC3 0xA9
    // have length 1.
    for (char c : name) length += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return length;
}

std::string formEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (char c : text) {
        // Unsigned, so that both halves index kHex from 0 to 15; a negative char would reach
        // outside it.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0xf];
        }
    }
    return encoded;
}

std::string storedPlayerName(const std::string& clean, int64_t userId) {
    return clean.empty() ? "Player" + std::to_string(100 + userId) : clean;
}

}  // namespace network
