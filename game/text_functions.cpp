/*
 * Turns numbers, places and lap times into the text players see, and splits text into fields. The
 * functions keep no state; the numeric comma_value formats its number and hands it to the text
 * form for grouping, and storedBestLapText filters out unusable times before lapTimeText.
 */
#include "game/text_functions.h"

#include <cmath>
#include <cstdio>

#include "race/race_rules.h"

namespace game {

std::string comma_value(const std::string& number) {
    size_t digitsFrom = (!number.empty() && number[0] == '-') ? 1 : 0;
    size_t digitsTo = digitsFrom;
    while (digitsTo < number.size() && number[digitsTo] >= '0' && number[digitsTo] <= '9') ++digitsTo;
    std::string grouped = number.substr(0, digitsFrom);
    for (size_t i = digitsFrom; i < digitsTo; ++i) {
        grouped += number[i];
        size_t left = digitsTo - i - 1;  // digits still to come in the run
        // A comma follows a digit when a multiple of three remain: in "4000" three are left after
        // the 4, giving "4,000", and none after the last 0.
        if (left > 0 && left % 3 == 0) grouped += ',';
    }
    return grouped + number.substr(digitsTo);
}

std::string comma_value(double number) {
    if (!std::isfinite(number)) return "0";
    char buffer[64];
    // Whole numbers print without a decimal part; others as the shortest exact decimal text.
    if (number == std::floor(number) && std::fabs(number) < 1e15)
        std::snprintf(buffer, sizeof buffer, "%.0f", number);
    else
        std::snprintf(buffer, sizeof buffer, "%.15g", number);
    // From 1e15 up the text has an exponent: "1e+15" comes back unchanged, as its digit run ends
    // at the "e".
    return comma_value(std::string(buffer));
}

std::vector<std::string> splitit(const std::string& text, char separator) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            if (start < text.size()) fields.push_back(text.substr(start));
            return fields;
        }
        // Only a separator at index 0 drops its empty field: ",,a" gives "" and "a".
        if (!(at == 0 && start == 0)) fields.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string placeLabel(int place) {
    switch (place) {
        case 1: return "1st";
        case 2: return "2nd";
        case 3: return "3rd";
        default: return std::to_string(place) + "th";
    }
}

std::string lapTimeText(double seconds) {
    int whole = static_cast<int>(seconds);
    int hundredths = static_cast<int>(std::lround((seconds - whole) * 100));
    char text[32];
    std::snprintf(text, sizeof text, "%d.%02d s", whole, hundredths);
    return text;
}

std::string storedBestLapText(std::optional<double> stored) {
    // The finite check is needed for NaN, which compares false with both bounds and would
    // otherwise pass as a time.
    if (!stored || !std::isfinite(*stored) || *stored <= 0 || *stored >= race::kNoLapYet) return kNoTime;
    return lapTimeText(*stored);
}

}  // namespace game
