#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "race/race_rules.h"

namespace network {

using race::kRacesPerPage;

// Whether `text` is a whole number of at most 18 digits from `low` to `high`; if so, it is put in
// `value`. The race service's numeric fields are read with it.
bool wholeIn(const std::string& text, int64_t low, int64_t high, int64_t& value);

// One published race as the race lists give it; the comment names each field's place.
struct RaceEntry {
    std::string raceId;          // 1: sent back to download.php as received (`DownloadRace`)
    int track = 0;               // 2: 1 to 10
    std::string time;            // 3: the race time, shown exactly as received
    std::string serviceValue;    // 4: not read
    int carId = 0;               // 5: 1 to 12 (`OtherCar`)
    std::string recordingName;   // 6: not read
    int startSide = 0;           // 7: 1 or 2 (`SideID`)
    std::string playerName;      // 8
    int64_t total = 0;           // 9: races matching the query
    int carClass = 0;            // 10: 1 to 4 (`CarType`)
    int carNumber = 0;           // 11: 1 to 99 (`CarNumber`)
};

// A page of a race list; no entries for the answer "NAN" (no race matches). `total` is field 9 of
// the last entry, 0 for "NAN".
struct RaceList {
    std::vector<RaceEntry> entries;
    int64_t total = 0;
};

// The answer of getraces.php or searchraces.php: "NAN", or one to five entries separated by "/",
// each of eleven comma-separated fields (split as `splitit` does), with one line end (LF or CR LF)
// allowed after it. An entry that breaks a rule is left out: numbers outside their ranges (screens
// build picture names from them), player names the race service would not take, race ids and
// times that are not short printable text. Nothing when the text fits neither form or no entry
// is left; `total` then comes from the last entry kept.
std::optional<RaceList> parseRaceList(const std::string& answer);

// Pages hold five races: the last page is the total divided by 5, rounded up.
int64_t lastPage(int64_t total);
// Whether races follow the given page: total / 5 is greater than the page.
bool hasPageAfter(int64_t total, int64_t page);

}  // namespace network
