#include "service/race_list_queries.h"

#include <array>

#include "service/race_time_counts.h"

namespace service {

namespace {

constexpr const char* kColumns =
    "SELECT r.id, r.track, r.timer, r.num_laps, r.kart, r.start_side, a.name, ";
constexpr const char* kRaceColumnsEnd = ", r.car_type, r.car_number\n";

// How a list picks its races, and the column that holds each race's place in it.
struct ListShape {
    std::string where;  // names the columns of races as "?r."
    std::string place;
};

ListShape shapeOf(RaceList list) {
    switch (list) {
        case RaceList::OfTrack: return {"?r.track = ?1 AND ?r.num_laps = ?2", "track_place"};
        case RaceList::OfTrackClass: return {"?r.track = ?1 AND ?r.num_laps = ?2 AND ?r.car_type = ?5", "class_place"};
        case RaceList::OfPlayer:
            return {"?r.account_id = (SELECT id FROM accounts WHERE name_key = ?1) AND ?r.num_laps = ?2", "player_laps_place"};
        case RaceList::OfPlayerAnyLaps:
            return {"?r.account_id = (SELECT id FROM accounts WHERE name_key = ?1) AND CAST(?2 AS INTEGER) = 0", "player_place"};
    }
    return {};
}

// The conditions of a list name the columns of races as "?r.", written as `table` here.
std::string onTable(std::string where, const std::string& table) {
    for (size_t at = 0; (at = where.find("?r.", at)) != std::string::npos; at += table.size()) where.replace(at, 3, table);
    return where;
}

std::string orderOf(ListOrder order, const ListShape& shape, const std::string& table) {
    // Equal times show the newer race first.
    return order == ListOrder::Fastest ? "ORDER BY " + table + "seconds, " + table + "id DESC"
                                       : "ORDER BY " + table + shape.place + " DESC";
}

// Newest first, the page is the range of places that ends `offset` below the newest race's: a
// range of at most one page in the index, however deep.
std::string rangeOf(ListOrder order, const ListShape& shape, const std::string& table) {
    if (order == ListOrder::Fastest) return "";
    const std::string newest =
        "(SELECT coalesce(max(q." + shape.place + "), 0) FROM races AS q WHERE " + onTable(shape.where, "q.") + ")";
    return " AND " + table + shape.place + " <= " + newest + " - ?4 AND " + table + shape.place + " > " + newest + " - ?4 - ?3";
}

std::string limitOf(ListOrder order) { return order == ListOrder::Fastest ? " LIMIT ?3 OFFSET ?4" : " LIMIT ?3"; }

// A near page reads its races straight from the index in order. A deep page takes its ids from
// the index alone, so that skipping to it reads no races and joins no accounts, and then fetches
// just its five races; near the start that detour costs more than it saves.
std::string pageOf(const ListShape& shape, ListOrder order, PageDepth depth) {
    if (depth == PageDepth::Near)
        return "FROM races AS r JOIN accounts AS a ON a.id = r.account_id\nWHERE " + onTable(shape.where, "r.") +
               rangeOf(order, shape, "r.") + "\n" + orderOf(order, shape, "r.") + limitOf(order);
    return "FROM (SELECT id FROM races WHERE " + onTable(shape.where, "") + rangeOf(order, shape, "") + " " +
           orderOf(order, shape, "") + limitOf(order) + ") AS p\n"
           "JOIN races AS r ON r.id = p.id JOIN accounts AS a ON a.id = r.account_id\n" +
           orderOf(order, shape, "r.");
}

std::string countsOf(RaceList list, const ListShape& shape, int level, const std::string& table) {
    return "SELECT " + table + "bucket, " + table + "races FROM " + timeCountsTable(list) +
           (table.empty() ? "" : " AS " + table.substr(0, table.size() - 1)) + " WHERE " + onTable(shape.where, table) + " AND " +
           table + "level = " + std::to_string(level);
}

// Fastest first, a deep page starts in the first hundredth of a second by which more races than
// the offset have ended: the counts of whole seconds find its second, the counts of that second's
// hundredths find the hundredth and how many races before it there are, so only the races of about
// one hundredth are walked to reach the page.
std::string fastestStartOf(RaceList list, const ListShape& shape) {
    const std::string offset = "CAST(?4 AS BIGINT)";
    return "WITH by_second AS (SELECT bucket, races, CAST(sum(races) OVER (ORDER BY bucket) AS BIGINT) AS upto FROM (" +
           countsOf(list, shape, 0, "") + ") AS c),\n"
           "first_second AS MATERIALIZED (SELECT bucket, upto - races AS before FROM by_second WHERE upto > " + offset +
           " ORDER BY bucket LIMIT 1),\n"
           "by_hundredth AS (SELECT h.bucket, h.races, s.before + CAST(sum(h.races) OVER (ORDER BY h.bucket) AS BIGINT) AS upto "
           "FROM first_second AS s JOIN " + timeCountsTable(list) + " AS h ON " + onTable(shape.where, "h.") +
           " AND h.level = 1 AND h.bucket >= s.bucket * 100 AND h.bucket < s.bucket * 100 + 100),\n"
           "first_hundredth AS MATERIALIZED (SELECT bucket, " + offset + " - (upto - races) AS skip "
           "FROM by_hundredth WHERE upto > " + offset + " ORDER BY bucket LIMIT 1)\n";
}

// The page's ids from the index, from a little before the hundredth `bucket` (a race's time and
// its bucket may round apart) on, skipping the races of earlier buckets and then `skip` races.
std::string fastestPageOf(const ListShape& shape, const std::string& bucket, const std::string& skip) {
    return "FROM (SELECT id FROM races WHERE " + onTable(shape.where, "") + " AND seconds >= CAST(CASE WHEN " + bucket +
           " <= 1 THEN -1e308 ELSE (" + bucket + " - 1) / 100.0 END AS DOUBLE PRECISION) AND " + hundredthOf("seconds") +
           " >= " + bucket + " " + orderOf(ListOrder::Fastest, shape, "") + " LIMIT ?3 OFFSET " + skip + ") AS p\n"
           "JOIN races AS r ON r.id = p.id JOIN accounts AS a ON a.id = r.account_id\n" +
           orderOf(ListOrder::Fastest, shape, "r.");
}

std::string totalOf(RaceList list) {
    switch (list) {
        case RaceList::OfTrack:
            return "(SELECT coalesce(sum(c.races), 0) FROM track_race_counts AS c WHERE c.track = ?1 AND c.num_laps = ?2)";
        case RaceList::OfTrackClass:
            return "(SELECT coalesce(sum(c.races), 0) FROM track_race_counts AS c "
                   "WHERE c.track = ?1 AND c.num_laps = ?2 AND c.car_type = ?5)";
        case RaceList::OfPlayer:
        case RaceList::OfPlayerAnyLaps:
            return "(SELECT coalesce(sum(c.races), 0) FROM player_race_counts AS c "
                   "WHERE c.account_id = r.account_id AND (CAST(?2 AS INTEGER) = 0 OR c.num_laps = ?2))";
    }
    return {};
}

std::string build(RaceList list, ListOrder order, PageDepth depth) {
    const ListShape shape = shapeOf(list);
    if (order == ListOrder::Fastest && depth == PageDepth::Deep)
        return fastestStartOf(list, shape) + kColumns + totalOf(list) + kRaceColumnsEnd +
               fastestPageOf(shape, "(SELECT bucket FROM first_hundredth)", "coalesce((SELECT skip FROM first_hundredth), 0)");
    return kColumns + totalOf(list) + kRaceColumnsEnd + pageOf(shape, order, depth);
}

constexpr size_t kLists = 4;

}  // namespace

PageDepth depthOf(int64_t page) { return page < kFirstDeepPage ? PageDepth::Near : PageDepth::Deep; }

RaceList playerList(int numLaps) { return numLaps == 0 ? RaceList::OfPlayerAnyLaps : RaceList::OfPlayer; }

const std::string& raceListSql(RaceList list, ListOrder order, PageDepth depth) {
    static const auto statements = [] {
        std::array<std::array<std::array<std::string, 2>, 2>, kLists> all;
        for (size_t l = 0; l < kLists; ++l)
            for (int o = 0; o < 2; ++o)
                for (int d = 0; d < 2; ++d)
                    all[l][o][d] = build(static_cast<RaceList>(l), static_cast<ListOrder>(o), static_cast<PageDepth>(d));
        return all;
    }();
    return statements[static_cast<size_t>(list)][static_cast<size_t>(order)][static_cast<size_t>(depth)];
}

const std::string& timeCountsSql(RaceList list, int level) {
    static const auto statements = [] {
        std::array<std::array<std::string, 2>, kLists> all;
        for (size_t l = 0; l < kLists; ++l) {
            const auto list = static_cast<RaceList>(l);
            all[l][0] = countsOf(list, shapeOf(list), 0, "") + " ORDER BY bucket";
            all[l][1] = countsOf(list, shapeOf(list), 1, "") + " AND bucket >= ?6 * 100 AND bucket < ?6 * 100 + 100 ORDER BY bucket";
        }
        return all;
    }();
    return statements[static_cast<size_t>(list)][static_cast<size_t>(level)];
}

const std::string& fastestPageFromSql(RaceList list) {
    static const auto statements = [] {
        std::array<std::string, kLists> all;
        for (size_t l = 0; l < kLists; ++l) {
            const auto list = static_cast<RaceList>(l);
            all[l] = kColumns + totalOf(list) + kRaceColumnsEnd + fastestPageOf(shapeOf(list), "?6", "?4");
        }
        return all;
    }();
    return statements[static_cast<size_t>(list)];
}

std::string postgresParameters(const std::string& sql) {
    std::string converted = sql;
    for (char& c : converted)
        if (c == '?') c = '$';
    return converted;
}

}  // namespace service
