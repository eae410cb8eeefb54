#pragma once
// The rule of a player name that the game and the race service both keep: what a race list can
// carry, and what shows as it reads. The service adds its own checks on top (look-alikes, the
// compatibility form); the game takes a name only when it passes this rule.

#include <cstddef>
#include <string_view>

namespace base {

constexpr std::size_t kLongestPlayerName = 64;  // bytes of UTF-8
// A race list separates its fields by commas and its entries by slashes, and quotes nothing.
constexpr std::string_view kNameBreakers = "',/\"";

enum class NameFault {
    None,
    TooLong,        // more than kLongestPlayerName bytes
    NotUtf8,
    Control,        // a C0 or C1 control character
    Breaker,        // one of kNameBreakers
    TurnsDirection, // a character that turns the writing direction
    Invisible,      // a format, invisible, private-use or unassigned character, or one that draws nothing
    OddSpace,       // a space other than the ordinary one
    TwoSpaces,      // two ordinary spaces in a row
    EdgeSpace,      // a space at either end
};

// What keeps `name` out of a race list: TooLong, NotUtf8, Control or Breaker, the first one met
// from the start; None when it fits.
NameFault listFault(std::string_view name);
// What keeps well-formed `name` from showing as it reads: the first of TurnsDirection, Invisible,
// OddSpace or TwoSpaces met from the start, then EdgeSpace; None when it shows as it reads.
NameFault showFault(std::string_view name);

// Whether `name` passes both: the name a player may have. Empty passes; the race service names
// such accounts itself.
inline bool isPlayerName(std::string_view name) {
    return listFault(name) == NameFault::None && showFault(name) == NameFault::None;
}

// Whether `text` is well-formed UTF-8 without characters that turn the writing direction, hide,
// or space other than the ordinary space; a text the game shows beside a name passes it.
bool isPlainText(std::string_view text);

}  // namespace base
