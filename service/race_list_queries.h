#pragma once
#include <cstdint>
#include <string>

#include "service/race_store.h"

namespace service {

enum class RaceList {
    OfTrack,          // ?1 track, ?2 laps, ?3 limit, ?4 offset
    OfTrackClass,     // the same and ?5 car class
    OfPlayer,         // ?1 name key, ?2 laps, ?3 limit, ?4 offset
    OfPlayerAnyLaps,  // the same with ?2 = 0: races of any number of laps
};

// Fastest-first pages from kFirstDeepPage on are read in a form that skips the races before them
// in the index alone. Newest-first pages are found by their place in the list, whatever the page.
enum class PageDepth { Near, Deep };
constexpr int64_t kFirstDeepPage = 200;
PageDepth depthOf(int64_t page);

// One page of a race list with its total, in SQL that SQLite and PostgreSQL both take once the
// parameters are written their way: every list reads its page from an index in the order it is
// shown and its total from the counts kept beside the races, so neither grows with the table.
// Newest first, each race's place in its list (1 for the oldest, kept dense by the storage) finds
// the page in the index directly. Columns: id, track, timer, laps, kart, start side, player name,
// total, class, race number.
const std::string& raceListSql(RaceList list, ListOrder order, PageDepth depth);

// The list of a player's races asked with `numLaps` (0 = any).
RaceList playerList(int numLaps);

// The same statement with PostgreSQL's parameters ($1 for ?1).
std::string postgresParameters(const std::string& sql);

}  // namespace service
