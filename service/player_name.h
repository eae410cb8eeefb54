#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace service {

constexpr size_t kMaxPlayerNameBytes = 64;

// The name a new account gets, "Player" followed by 100 + its id: the same name the game shows for
// an account whose player chose an empty name.
std::string defaultPlayerName(int64_t accountId);

// The form names are compared in: the confusable skeleton of the name after compatibility
// normalisation (NFKC) and case folding, so that "alice", "ALICE", "Alice" with a zero-width space
// and "Аlice" with a Cyrillic "А" all share one key. Names are unique by this key.
std::string playerNameKey(std::string_view name);

// Throws BadRequest (400) unless the name is UTF-8 text of at most kMaxPlayerNameBytes without
// control characters and without the four characters the game removes from every name
// (' , / ") - the comma and the slash would break the race list apart.
void checkPlayerName(std::string_view name);

// The name as it is stored and shown: checkPlayerName's checks, then NFKC. Throws BadRequest (422)
// with a reason a player can read when the name holds invisible, control or direction characters,
// spaces at either end or two in a row, or mixes scripts in a way that can pass for another name.
std::string acceptedPlayerName(std::string_view name);

// "Player" + digits names are kept for the accounts they are derived from, so that no player can
// take the name (or a lookalike of it) a later account will be given.
bool reservedForAnotherAccount(std::string_view name, int64_t accountId);

}  // namespace service
