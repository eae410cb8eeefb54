#pragma once
#include <cstddef>
#include <string_view>

namespace online {

constexpr size_t kLongestPlayerName = 64;  // bytes of UTF-8, as the race service allows

// Whether `name` is a player name the race service would take: well-formed UTF-8 of at most
// kLongestPlayerName bytes with no control characters and none of ' , / " (the comma and the
// slash would break a race list apart). Empty passes; the service names such accounts itself.
bool isPlayerName(std::string_view name);

}  // namespace online
