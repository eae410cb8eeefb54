#include "service/race_list_queries.h"

#include <array>

namespace service {

namespace {

constexpr const char* kColumns =
    "SELECT r.id, r.track, r.timer, r.num_laps, r.kart, r.start_side, a.name, ";
constexpr const char* kRaceColumnsEnd = ", r.car_type, r.car_number\n";

std::string orderOf(ListOrder order, const std::string& table) {
    // Equal times show the newer race first.
    return order == ListOrder::Fastest ? "ORDER BY " + table + "seconds, " + table + "id DESC"
                                       : "ORDER BY " + table + "id DESC";
}

// The conditions of a list name the columns of races as "?r.", written as `table` here.
std::string onTable(std::string where, const std::string& table) {
    for (size_t at = 0; (at = where.find("?r.", at)) != std::string::npos; at += table.size()) where.replace(at, 3, table);
    return where;
}

// A near page reads its races straight from the index in order. A deep page takes its ids from
// the index alone, so that skipping to it reads no races and joins no accounts, and then fetches
// just its five races; near the start that detour costs more than it saves.
std::string pageOf(const std::string& where, ListOrder order, PageDepth depth) {
    if (depth == PageDepth::Near)
        return "FROM races AS r JOIN accounts AS a ON a.id = r.account_id\nWHERE " + onTable(where, "r.") + "\n" +
               orderOf(order, "r.") + " LIMIT ?3 OFFSET ?4";
    return "FROM (SELECT id FROM races WHERE " + onTable(where, "") + " " + orderOf(order, "") + " LIMIT ?3 OFFSET ?4) AS p\n"
           "JOIN races AS r ON r.id = p.id JOIN accounts AS a ON a.id = r.account_id\n" +
           orderOf(order, "r.");
}

std::string build(RaceList list, ListOrder order, PageDepth depth) {
    switch (list) {
        case RaceList::OfTrack:
            return kColumns + std::string(
                       "(SELECT coalesce(sum(c.races), 0) FROM track_race_counts AS c WHERE c.track = ?1 AND c.num_laps = ?2)") +
                   kRaceColumnsEnd + pageOf("?r.track = ?1 AND ?r.num_laps = ?2", order, depth);
        case RaceList::OfTrackClass:
            return kColumns + std::string(
                       "(SELECT coalesce(sum(c.races), 0) FROM track_race_counts AS c "
                       "WHERE c.track = ?1 AND c.num_laps = ?2 AND c.car_type = ?5)") +
                   kRaceColumnsEnd + pageOf("?r.track = ?1 AND ?r.num_laps = ?2 AND ?r.car_type = ?5", order, depth);
        case RaceList::OfPlayer:
            return kColumns + std::string(
                       "(SELECT coalesce(sum(c.races), 0) FROM player_race_counts AS c "
                       "WHERE c.account_id = r.account_id AND (CAST(?2 AS INTEGER) = 0 OR c.num_laps = ?2))") +
                   kRaceColumnsEnd +
                   pageOf("?r.account_id = (SELECT id FROM accounts WHERE name_key = ?1)"
                          " AND (CAST(?2 AS INTEGER) = 0 OR ?r.num_laps = ?2)",
                          order, depth);
    }
    return {};
}

}  // namespace

PageDepth depthOf(int64_t page) { return page < kFirstDeepPage ? PageDepth::Near : PageDepth::Deep; }

const std::string& raceListSql(RaceList list, ListOrder order, PageDepth depth) {
    static const auto statements = [] {
        std::array<std::array<std::array<std::string, 2>, 2>, 3> all;
        for (int l = 0; l < 3; ++l)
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
