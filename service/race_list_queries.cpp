#include "service/race_list_queries.h"

#include <array>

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
    return kColumns + totalOf(list) + kRaceColumnsEnd + pageOf(shapeOf(list), order, depth);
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

std::string postgresParameters(const std::string& sql) {
    std::string converted = sql;
    for (char& c : converted)
        if (c == '?') c = '$';
    return converted;
}

}  // namespace service
