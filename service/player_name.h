#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace service {

constexpr size_t kMaxPlayerNameBytes = 64;

// The name a new account gets, "Player" followed by 100 + its id: the same name the game shows for
// an account whose player chose an empty name.
std::string defaultPlayerName(int64_t accountId);

// Names are unique and matched without regard to ASCII letter case; this is the form compared.
std::string playerNameKey(std::string_view name);

// Throws BadRequest (400) unless the name is UTF-8 text of at most kMaxPlayerNameBytes without
// control characters and without the four characters the game removes from every name
// (' , / ") - the comma and the slash would break the race list apart.
void checkPlayerName(std::string_view name);

// "Player" + digits names are kept for the accounts they are derived from, so that no player can
// take the name a later account will be given.
bool reservedForAnotherAccount(std::string_view nameKey, int64_t accountId);

}  // namespace service
