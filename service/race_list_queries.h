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

// Fastest-first pages from kFirstDeepPage on are found from the races counted per second and per
// hundredth of a second (service/race_time_counts.h); nearer ones walk the index from the start.
// Newest-first pages are found by their place in the list, whatever the page.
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

// The same fastest-first deep page, from a start found by the caller in the counts of races by
// time (service/race_time_counts.h): ?6 the hundredth it starts in, ?4 the races of that
// hundredth before the page, the other parameters as above. SQLite runs the three statements
// apart, as adding up counts in SQL costs it more than the walk it saves; PostgreSQL runs the one.
const std::string& fastestPageFromSql(RaceList list);
// The list's counts of races by time, in bucket order: `level` 0 the whole seconds, 1 the
// hundredths of the second ?6; the list's parameters as above.
const std::string& timeCountsSql(RaceList list, int level);

// The list of a player's races asked with `numLaps` (0 = any).
RaceList playerList(int numLaps);

// The same statement with PostgreSQL's parameters ($1 for ?1).
std::string postgresParameters(const std::string& sql);

}  // namespace service
