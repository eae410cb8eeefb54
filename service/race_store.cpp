/*
 * Picks the storage backend by the prefix of its address and refuses addresses of any other form.
 */
#include "service/race_store.h"

#include "service/postgres_race_store.h"
#include "service/sqlite_race_store.h"

namespace service {

std::unique_ptr<RaceStore> openRaceStore(const std::string& address, int connections) {
    constexpr std::string_view kSqlite = "sqlite:";
    if (address.starts_with(kSqlite)) {
        // "sqlite:data/races.db" gives the path "data/races.db"; the prefix must match exactly, in
        // lower case. PostgreSQL addresses are passed on whole.
        const std::string path = address.substr(kSqlite.size());
        if (path.empty()) throw StoreError("sqlite: needs a file path");
        return openSqliteRaceStore(path, connections);
    }
    if (address.starts_with("postgresql://") || address.starts_with("postgres://"))
        return openPostgresRaceStore(address, connections);
    throw StoreError("unknown storage address (use sqlite:PATH or postgresql://...)");
}

}  // namespace service
