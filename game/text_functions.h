#pragma once
#include <optional>
#include <string>
#include <vector>

namespace game {

// A number as text with commas between groups of three digits of its whole part: 4000 -> "4,000".
std::string comma_value(double number);
// The same for a text that holds a number: the leading run of digits (after an optional "-") is
// grouped, whatever follows it (a decimal part) is left as it is.
std::string comma_value(const std::string& number);

// Splits at a one-character separator. An empty field at the very start is dropped, and what
// follows the last separator is kept only when it is not empty; empty fields between are kept.
std::vector<std::string> splitit(const std::string& text, char separator);

// "1st", "2nd", "3rd", then the number followed by "th".
std::string placeLabel(int place);

// A race time in seconds with its unit: 12.06 -> "12.06 s".
std::string lapTimeText(double seconds);
// A time read-out before there is a time to show, such as a best lap on a track never raced.
inline constexpr const char* kNoTime = "--";
// The best lap stored for a track as a player reads it: its time, or kNoTime while the track
// still holds the first-run value (no lap driven there yet) or no usable number.
std::string storedBestLapText(std::optional<double> stored);

}  // namespace game
