/*
 * Builds, as text, the SQL that keeps the counts of races by time, and finds in such counts the
 * bucket where a place in a list falls. The statement builders all loop over one constant list of
 * tables, so a list added there is created, filled and kept up by each of them. Every bucket
 * expression goes through one function, so adding a race and taking it off again reach the same
 * bucket.
 */
#include "service/race_time_counts.h"

#include <array>

namespace service {

namespace {

struct CountedList {
    RaceList list;
    const char* table;
    std::vector<std::string> keys;  // columns of races, named the same in the table
};

// Built on the first call and kept until the program ends. The order of the keys matters: it is
// the order of the primary key, and the column lists of the inserts and selects follow it too.
const std::array<CountedList, 4>& countedLists() {
    static const std::array<CountedList, 4> lists = {{
        {RaceList::OfTrack, "track_time_counts", {"track", "num_laps"}},
        {RaceList::OfTrackClass, "class_time_counts", {"track", "num_laps", "car_type"}},
        {RaceList::OfPlayer, "player_laps_time_counts", {"account_id", "num_laps"}},
        {RaceList::OfPlayerAnyLaps, "player_time_counts", {"account_id"}},
    }};
    return lists;
}

std::string joined(const std::vector<std::string>& keys, const std::string& prefix) {
    std::string text;
    for (const auto& key : keys) text += (text.empty() ? "" : ", ") + prefix + key;
    return text;
}

// A time in hundredth 8345 is in second 8345 / 100 = 83: the CAST yields a BIGINT, so the division
// drops the remainder and second 83 covers exactly the hundredths 8300 to 8399.
std::string bucketOf(int level, const std::string& seconds) {
    return level == 0 ? hundredthOf(seconds) + " / 100" : hundredthOf(seconds);
}

// The races of `races` counted per bucket of both levels.
std::string countsOf(const CountedList& counted, const std::string& races) {
    const std::string keys = joined(counted.keys, "");
    // Each race goes in twice, once per level. It must be UNION ALL: a plain UNION would merge
    // races of one list with equal times and count them once.
    return "SELECT " + keys + ", level, bucket, count(*) AS n FROM (SELECT " + keys + ", 0 AS level, " + bucketOf(0, "seconds") +
           " AS bucket FROM " + races + " UNION ALL SELECT " + keys + ", 1, " + bucketOf(1, "seconds") + " FROM " + races +
           ") AS b GROUP BY " + keys + ", level, bucket";
}

std::string columnsOf(const CountedList& counted) { return joined(counted.keys, "") + ", level, bucket, races"; }

}  // namespace

// The time is clamped to 0..1000000 before it is multiplied and cast, so a huge one cannot
// overflow the BIGINT: -3 lands in bucket 0 and 2000000 in bucket 100000000. The expression is
// pasted in three times without parentheses, so pass a plain column name.
std::string hundredthOf(const std::string& seconds) {
    return "CAST(CASE WHEN " + seconds + " > 1000000 THEN 1000000 WHEN " + seconds + " > 0 THEN " + seconds +
           " ELSE 0 END * 100 AS BIGINT)";
}

const char* timeCountsTable(RaceList list) {
    for (const auto& counted : countedLists())
        if (counted.list == list) return counted.table;
    return "";
}

std::string createTimeCountsSql(bool withoutRowid) {
    std::string sql;
    for (const auto& counted : countedLists()) {
        sql += "CREATE TABLE IF NOT EXISTS " + std::string(counted.table) + " (";
        for (const auto& key : counted.keys) sql += key + " BIGINT NOT NULL, ";
        sql += "level INTEGER NOT NULL, bucket BIGINT NOT NULL, races BIGINT NOT NULL, PRIMARY KEY (" +
               joined(counted.keys, "") + ", level, bucket))" + (withoutRowid ? " WITHOUT ROWID" : "") + ";\n";
    }
    return sql;
}

// Plain inserts without ON CONFLICT: on tables that already hold these buckets they fail on the
// primary key instead of counting the races double.
std::string fillTimeCountsSql() {
    std::string sql;
    for (const auto& counted : countedLists())
        sql += "INSERT INTO " + std::string(counted.table) + " (" + columnsOf(counted) + ") " + countsOf(counted, "races") + ";\n";
    return sql;
}

// The grouping leaves one row per bucket, which PostgreSQL needs: it refuses an upsert that
// touches the same row twice.
std::string addTimeCountsSql(const std::string& races) {
    std::string sql;
    for (const auto& counted : countedLists())
        sql += "INSERT INTO " + std::string(counted.table) + " AS c (" + columnsOf(counted) + ") " + countsOf(counted, races) +
               " ON CONFLICT (" + joined(counted.keys, "") + ", level, bucket) DO UPDATE SET races = c.races + EXCLUDED.races;\n";
    return sql;
}

// The counts to take off are grouped by the same columns as the primary key, so each counter meets
// at most one of them. A counter that falls to 0 keeps its row.
std::string takeTimeCountsSql(const std::string& races) {
    std::string sql;
    for (const auto& counted : countedLists()) {
        sql += "UPDATE " + std::string(counted.table) + " AS c SET races = c.races - o.n FROM (" + countsOf(counted, races) +
               ") AS o WHERE c.level = o.level AND c.bucket = o.bucket";
        for (const auto& key : counted.keys) sql += " AND c." + key + " = o." + key;
        sql += ";\n";
    }
    return sql;
}

// Needs `offset` not below `before`; empty buckets are then passed over. With before 10 and counts
// 3, 0, 4, offset 12 is in the first bucket (10 + 3 > 12), and offset 13 in the third, with 13
// races before it. Passing a found second's `before` on lets the search continue in its
// hundredths.
std::optional<BucketStart> bucketHolding(const std::vector<BucketCount>& counts, int64_t offset, int64_t before) {
    for (const auto& count : counts) {
        if (before + count.races > offset) return BucketStart{count.bucket, before};
        before += count.races;
    }
    return std::nullopt;
}

std::string addRowTimeCountsSql() {
    std::string sql;
    for (const auto& counted : countedLists())
        for (int level : {0, 1})
            sql += "INSERT INTO " + std::string(counted.table) + " (" + columnsOf(counted) + ") VALUES (" +
                   joined(counted.keys, "NEW.") + ", " + std::to_string(level) + ", " + bucketOf(level, "NEW.seconds") +
                   ", 1) ON CONFLICT (" + joined(counted.keys, "") + ", level, bucket) DO UPDATE SET races = races + 1;\n";
    return sql;
}

// The bucket is worked out again from the OLD row, so it is the one the race was added to only
// while that row still has the time and keys it was counted with.
std::string takeRowTimeCountsSql() {
    std::string sql;
    for (const auto& counted : countedLists())
        for (int level : {0, 1}) {
            sql += "UPDATE " + std::string(counted.table) + " SET races = races - 1 WHERE level = " + std::to_string(level) +
                   " AND bucket = " + bucketOf(level, "OLD.seconds");
            for (const auto& key : counted.keys) sql += " AND " + key + " = OLD." + key;
            sql += ";\n";
        }
    return sql;
}

}  // namespace service
