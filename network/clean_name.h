#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace network {

// A typed player name with every ', ", comma and slash removed; nothing else changes. The comma
// and the slash separate the fields and entries of a race list.
std::string cleanName(std::string_view typed);

// The longest name a player may choose, in characters. The service takes names of up to 64
// bytes (kLongestPlayerName); 16 characters of any script stay within that.
constexpr size_t kLongestChosenName = 16;
// The length of a name in characters (UTF-8 code points).
size_t nameLength(std::string_view name);

// Form-encoding for one field value: every byte except the ASCII letters, the digits and - _ . ~
// becomes "%" and two upper-case hexadecimal digits.
std::string formEncode(std::string_view text);

// The name the game keeps once the service took on `clean` for the account: the clean name, or
// for an empty one "Player" followed by 100 + the account id (account 57 becomes Player157).
std::string storedPlayerName(const std::string& clean, int64_t userId);

}  // namespace network
