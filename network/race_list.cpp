/*
 * Turns the text answer of a race list into checked entries and does the page arithmetic.
 * parseRaceList strips one line end, splits the text at "/" and gives each piece to parseEntry,
 * which splits at commas and returns nothing for a bad piece. The number fields that are used pass
 * through wholeIn, so later code can rely on their ranges.
 */
#include "network/race_list.h"

#include "game/player_name.h"
#include "game/text_functions.h"

namespace network {

namespace {

constexpr size_t kFieldsPerEntry = 11;

// The race time is shown as received, so it must be short printable text.
bool showableTime(const std::string& text) {
    constexpr size_t kLongestTime = 32;
    if (text.size() > kLongestTime) return false;
    // Bytes from 0x80 up fail whether char is signed (below 0x20) or unsigned (above 0x7e). An
    // empty time passes.
    for (char c : text)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

// A race id is any service's own: kept as received and sent back in a query, so it must be a
// short word of visible characters.
bool plausibleRaceId(const std::string& text) {
    constexpr size_t kLongestRaceId = 64;
    if (text.empty() || text.size() > kLongestRaceId) return false;
    for (char c : text)
        if (c < 0x21 || c > 0x7e) return false;
    return true;
}

std::optional<RaceEntry> parseEntry(const std::string& text) {
    const auto fields = game::splitit(text, ',');
    if (fields.size() < kFieldsPerEntry) return std::nullopt;
    RaceEntry entry;
    int64_t track = 0, carId = 0, side = 0, carClass = 0, number = 0;
    // The upper bound on the total leaves room for lastPage to add to it without overflow.
    const bool numbersFit = plausibleRaceId(fields[0]) && wholeIn(fields[1], 1, race::kTrackCount, track) &&
                            wholeIn(fields[4], 1, race::kCarsPerClass, carId) && wholeIn(fields[6], 1, 2, side) &&
                            wholeIn(fields[8], 0, INT64_MAX / 10, entry.total) &&
                            wholeIn(fields[9], 1, race::kClassCount, carClass) &&
                            wholeIn(fields[10], race::kLowestRaceNumber, race::kHighestRaceNumber, number);
    if (!numbersFit || !game::isPlayerName(fields[7]) || !showableTime(fields[2]) || !game::isPlainText(fields[3]) ||
        !game::isPlainText(fields[5]))
        return std::nullopt;
    entry.raceId = fields[0];
    entry.track = static_cast<int>(track);
    entry.time = fields[2];
    entry.serviceValue = fields[3];
    entry.carId = static_cast<int>(carId);
    entry.recordingName = fields[5];
    entry.startSide = static_cast<int>(side);
    entry.playerName = fields[7];
    entry.carClass = static_cast<int>(carClass);
    entry.carNumber = static_cast<int>(number);
    return entry;
}

// Many servers end a text answer with a line end; one (LF or CR LF) is not part of the list.
std::string withoutLineEnd(const std::string& body) {
    // Tested first, as such a text also ends with LF; cutting only that would leave a CR behind,
    // and "NAN" would no longer match.
    if (body.ends_with("\r\n")) return body.substr(0, body.size() - 2);
    if (body.ends_with("\n")) return body.substr(0, body.size() - 1);
    return body;
}

}  // namespace

bool wholeIn(const std::string& text, int64_t low, int64_t high, int64_t& value) {
    // Eighteen digits stay below INT64_MAX, so the sum below cannot overflow; leading zeros count
    // towards the limit.
    if (text.empty() || text.size() > 18) return false;
    int64_t result = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        result = result * 10 + (c - '0');
    }
    if (result < low || result > high) return false;
    // Written only on success, so a failed call leaves the caller's value as it was.
    value = result;
    return true;
}

std::optional<RaceList> parseRaceList(const std::string& answer) {
    const std::string body = withoutLineEnd(answer);
    RaceList list;
    if (body == "NAN") return list;
    const auto pieces = game::splitit(body, '/');
    // Too many pieces reject the whole answer, while a bad entry further down is merely skipped.
    if (pieces.empty() || pieces.size() > static_cast<size_t>(kRacesPerPage)) return std::nullopt;
    for (const auto& piece : pieces)
        if (auto entry = parseEntry(piece)) list.entries.push_back(std::move(*entry));
    if (list.entries.empty()) return std::nullopt;
    list.total = list.entries.back().total;
    return list;
}

// Adding 4 before dividing rounds up: 11 races give 15 / 5 = 3 pages, 10 give 14 / 5 = 2, and 0
// gives 0.
int64_t lastPage(int64_t total) { return (total + kRacesPerPage - 1) / kRacesPerPage; }

bool hasPageAfter(int64_t total, int64_t page) { return total > page * kRacesPerPage; }

}  // namespace network
