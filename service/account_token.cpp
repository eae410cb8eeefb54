/*
 * Makes account tokens from kernel randomness, checks the form of given ones, and hashes and
 * compares them, so a stored hash can be matched without keeping the token.
 */
#include "service/account_token.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <stdexcept>

#include "service/sha256.h"

namespace service {

namespace {
constexpr size_t kTokenBytes = 32;
}

std::string newAccountToken() {
    std::array<unsigned char, kTokenBytes> bytes{};
    size_t filled = 0;
    while (filled < bytes.size()) {
        // getrandom may deliver fewer bytes than asked or be interrupted by a signal (EINTR), so
        // the loop asks again for the rest.
        const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("no random bytes for an account token");
        }
        filled += static_cast<size_t>(got);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (unsigned char byte : bytes) {
        token += kHex[byte >> 4];
        token += kHex[byte & 0xf];
    }
    return token;
}

bool looksLikeAccountToken(std::string_view text) {
    if (text.size() != 2 * kTokenBytes) return false;
    // Upper-case digits are refused: the hash is taken over the text itself, so another spelling
    // of the same bytes would hash differently.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string accountTokenHash(std::string_view token) { return sha256Hex(token); }

bool sameHash(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

}  // namespace service
