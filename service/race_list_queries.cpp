#include "service/race_list_queries.h"

#include <array>

namespace service {

namespace {

constexpr const char* kColumns =
    "SELECT r.id, r.track, r.timer, r.num_laps, r.kart, r.start_side, a.name, ";
constexpr const char* kRaceColumnsEnd = ", r.car_type, r.car_number\n";

std::string orderOf(ListOrder order, const std::string& table) {
    // Equal times show the newer race first.
    return order == ListOrder::Fastest ? "ORDER BY " + table + "seconds, " + table + "id DESC" : "ORDER BY " + table + "id DESC";
}

// The page's ids are read from the index alone, so that skipping to a deep page reads no races
// and joins no accounts; only the five races of the page are then fetched, in the same order.
std::string pageOf(const std::string& where, ListOrder order) {
    return "FROM (SELECT id FROM races WHERE " + where + " " + orderOf(order, "") +
           " LIMIT ?3 OFFSET ?4) AS p\n"
           "JOIN races AS r ON r.id = p.id JOIN accounts AS a ON a.id = r.account_id\n" +
           orderOf(order, "r.");
}

std::string build(RaceList list, ListOrder order) {
    switch (list) {
        case RaceList::OfTrack:
            return kColumns + std::string(
                       "(SELECT coalesce(sum(c.races), 0) FROM track_race_counts AS c WHERE c.track = ?1 AND c.num_laps = ?2)") +
                   kRaceColumnsEnd + pageOf("track = ?1 AND num_laps = ?2", order);
        case RaceList::OfTrackClass:
            return kColumns + std::string(
                       "(SELECT coalesce(sum(c.races), 0) FROM track_race_counts AS c "
                       "WHERE c.track = ?1 AND c.num_laps = ?2 AND c.car_type = ?5)") +
                   kRaceColumnsEnd + pageOf("track = ?1 AND num_laps = ?2 AND car_type = ?5", order);
        case RaceList::OfPlayer:
            return kColumns + std::string(
                       "(SELECT coalesce(sum(c.races), 0) FROM player_race_counts AS c "
                       "WHERE c.account_id = r.account_id AND (CAST(?2 AS INTEGER) = 0 OR c.num_laps = ?2))") +
                   kRaceColumnsEnd +
                   pageOf("account_id = (SELECT id FROM accounts WHERE name_key = ?1)"
                          " AND (CAST(?2 AS INTEGER) = 0 OR num_laps = ?2)",
                          order);
    }
    return {};
}

}  // namespace

const std::string& raceListSql(RaceList list, ListOrder order) {
    static const auto statements = [] {
        std::array<std::array<std::string, 2>, 3> all;
        for (int l = 0; l < 3; ++l)
            for (int o = 0; o < 2; ++o) all[l][o] = build(static_cast<RaceList>(l), static_cast<ListOrder>(o));
        return all;
    }();
    return statements[static_cast<size_t>(list)][static_cast<size_t>(order)];
}

std::string postgresParameters(const std::string& sql) {
    std::string converted = sql;
    for (char& c : converted)
        if (c == '?') c = '$';
    return converted;
}

}  // namespace service
