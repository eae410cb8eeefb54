#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace service {

// The name a new account gets, "Player" followed by 100 + its id: the same name the game shows for
// an account whose player chose an empty name.
std::string defaultPlayerName(int64_t accountId);

// The form names are compared in: the confusable skeleton of the name's compatibility form (NFKC),
// case folded, with digits and letter pairs that pass for letters folded too, so that "alice",
// "ALICE", "A1ice", "Аlice" with a Cyrillic "А", "B0b" and "Bob", "clan" and "dan", an all-Greek
// "ΑΒΕ" and "ABE" share one key. Names are unique by this key.
std::string playerNameKey(std::string_view name);

// Throws BadRequest (400) unless the name fits a race list (base::listFault): UTF-8 text of at most
// base::kLongestPlayerName bytes without control characters and without the four characters the
// game removes from every name (' , / ") - the comma and the slash would break the race list apart.
void checkPlayerName(std::string_view name);

// The name as it is stored and shown, exactly as typed, once checkPlayerName's checks pass for it
// and for its NFKC form. Throws BadRequest (422) with a reason a player can read when either form
// holds invisible (of any kind, a Braille blank too), control or direction characters, spaces at
// either end or two in a row, or mixes scripts in a way that can pass for another name.
std::string acceptedPlayerName(std::string_view name);

// "Player" + digits names are kept for the accounts they are derived from, so that no player can
// take the name (or a lookalike of it) a later account will be given.
bool reservedForAnotherAccount(std::string_view name, int64_t accountId);

}  // namespace service
