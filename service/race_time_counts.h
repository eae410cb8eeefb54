#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "service/race_list_queries.h"

namespace service {

// How many races of each list end within each second and within each hundredth of a second,
// kept beside the races, so that a fastest-first page deep in a list is found by adding up at
// most a few hundred counts instead of walking every race before it. Each list has its table,
// keyed by the list's columns, then `level` (0: whole seconds, 1: hundredths) and `bucket`.
// The SQL below is taken by SQLite and PostgreSQL alike.

// The hundredth bucket of a race time `seconds` (an SQL expression); the second is it / 100.
// Any number is bucketed, times out of range at either end in the first or last bucket, so a
// race's bucket never decreases with its time: the lists' order and the buckets' agree.
std::string hundredthOf(const std::string& seconds);

// The table that counts the races of `list` by time.
const char* timeCountsTable(RaceList list);

// Creates the missing tables (BIGINT counts and keys on both storages).
std::string createTimeCountsSql(bool withoutRowid);

// Counts every stored race, into tables just created.
std::string fillTimeCountsSql();

// Adds the races of table `races` (the inserted rows of a statement) to the counts, one upsert
// per bucket whatever the number of races.
std::string addTimeCountsSql(const std::string& races);

// Takes the races of table `races` (the removed rows of a statement) off the counts.
std::string takeTimeCountsSql(const std::string& races);

// The bucket that holds the race `offset` places from the start of a list, given the counts of
// the list's buckets in order, `before` races before the first of them; nothing when they hold
// fewer races.
struct BucketCount {
    int64_t bucket = 0, races = 0;
};
struct BucketStart {
    int64_t bucket = 0, before = 0;
};
std::optional<BucketStart> bucketHolding(const std::vector<BucketCount>& counts, int64_t offset, int64_t before);

// For a trigger run once per row: adds the race NEW, or takes off the race OLD.
std::string addRowTimeCountsSql();
std::string takeRowTimeCountsSql();

}  // namespace service
