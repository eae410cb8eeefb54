#pragma once
#include <cstddef>
#include <string_view>

namespace online {

constexpr size_t kLongestPlayerName = 64;  // bytes of UTF-8, as the race service allows

// Whether `text` is well-formed UTF-8 that shows as it reads: no control, format, invisible,
// private-use or unassigned characters, no characters that turn the writing direction, no
// separators of lines or paragraphs and no spaces but the ordinary one.
bool isPlainText(std::string_view text);

// Whether `name` is a player name the race service would take: plain text of at most
// kLongestPlayerName bytes without ' , / " (the comma and the slash would break a race list
// apart), with no space at either end and never two in a row. Empty passes; the service names
// such accounts itself.
bool isPlayerName(std::string_view name);

}  // namespace online
