#pragma once
#include <string>
#include <string_view>

namespace service {

// An account token proves that a request comes from the device that signed the account up. The
// token is handed out once, by sign-up; the service keeps only its hash.

// 32 random bytes from the kernel as 64 lower-case hexadecimal digits.
std::string newAccountToken();
bool looksLikeAccountToken(std::string_view text);
std::string accountTokenHash(std::string_view token);
// Compares two hashes in time that does not depend on where they differ.
bool sameHash(std::string_view a, std::string_view b);

}  // namespace service
