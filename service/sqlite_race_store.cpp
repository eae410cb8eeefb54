#include "service/sqlite_race_store.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

#include "service/connection_pool.h"
#include "service/name_keys.h"
#include "service/outage_watch.h"
#include "service/player_name.h"
#include "service/race_list_queries.h"
#include "service/race_time_counts.h"
#include "service/sqlite_connection.h"
#include "service/sqlite_writer.h"

namespace service {

namespace {

using namespace sqlite;

// A write that touches the disk and nothing the service reads, to learn whether the disk takes
// writes again.
constexpr const char* kWriteProbe =
    "CREATE TABLE IF NOT EXISTS write_probe (id INTEGER PRIMARY KEY, at INTEGER NOT NULL);"
    "INSERT OR REPLACE INTO write_probe VALUES (1, strftime('%s', 'now'))";

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    token_hash TEXT NOT NULL,
    name TEXT,
    name_key TEXT UNIQUE,
    created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS races (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    account_id INTEGER NOT NULL REFERENCES accounts (id),
    track INTEGER NOT NULL,
    num_laps INTEGER NOT NULL,
    kart INTEGER NOT NULL,
    timer TEXT NOT NULL,
    start_side INTEGER NOT NULL,
    car_type INTEGER NOT NULL,
    car_number INTEGER NOT NULL,
    created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS recordings (
    race_id INTEGER PRIMARY KEY REFERENCES races (id),
    data BLOB NOT NULL);
)sql";

// The race time as a number, for the fastest-first lists; added to databases made before it.
constexpr const char* kRaceSeconds = R"sql(
ALTER TABLE races ADD COLUMN seconds REAL;
UPDATE races SET seconds = CAST(timer AS REAL);
)sql";

// The number of races of each list, kept up to date by triggers so that no list counts its races.
constexpr const char* kRaceCounts = R"sql(
CREATE TABLE track_race_counts (
    track INTEGER NOT NULL,
    num_laps INTEGER NOT NULL,
    car_type INTEGER NOT NULL,
    races INTEGER NOT NULL,
    PRIMARY KEY (track, num_laps, car_type)) WITHOUT ROWID;
CREATE TABLE player_race_counts (
    account_id INTEGER NOT NULL,
    num_laps INTEGER NOT NULL,
    races INTEGER NOT NULL,
    PRIMARY KEY (account_id, num_laps)) WITHOUT ROWID;
INSERT INTO track_race_counts SELECT track, num_laps, car_type, count(*) FROM races GROUP BY track, num_laps, car_type;
INSERT INTO player_race_counts SELECT account_id, num_laps, count(*) FROM races GROUP BY account_id, num_laps;
)sql";

// Each race's place in each of its lists, 1 for the oldest, so that a newest-first page is found
// by place however deep it is; added to databases made before them, numbered in the order of the
// ids. The lists read by id before are now read by place.
constexpr const char* kRacePlaces = R"sql(
ALTER TABLE races ADD COLUMN track_place INTEGER;
ALTER TABLE races ADD COLUMN class_place INTEGER;
ALTER TABLE races ADD COLUMN player_place INTEGER;
ALTER TABLE races ADD COLUMN player_laps_place INTEGER;
UPDATE races SET track_place = p.t, class_place = p.c, player_place = p.p, player_laps_place = p.l
FROM (SELECT id,
             row_number() OVER (PARTITION BY track, num_laps ORDER BY id) AS t,
             row_number() OVER (PARTITION BY track, num_laps, car_type ORDER BY id) AS c,
             row_number() OVER (PARTITION BY account_id ORDER BY id) AS p,
             row_number() OVER (PARTITION BY account_id, num_laps ORDER BY id) AS l
      FROM races) AS p
WHERE races.id = p.id;
DROP INDEX IF EXISTS races_of_track;
DROP INDEX IF EXISTS races_of_track_class;
DROP INDEX IF EXISTS races_of_account;
)sql";

// A new race goes last in each of its lists; a removed one closes its gap, the races after it
// moving up one place. The single writer keeps the places of concurrent publishes apart.
constexpr const char* kCountingAndIndexes = R"sql(
CREATE TRIGGER IF NOT EXISTS races_placed AFTER INSERT ON races BEGIN
    UPDATE races SET
        track_place = (SELECT coalesce(max(track_place), 0) + 1 FROM races
                       WHERE track = NEW.track AND num_laps = NEW.num_laps),
        class_place = (SELECT coalesce(max(class_place), 0) + 1 FROM races
                       WHERE track = NEW.track AND num_laps = NEW.num_laps AND car_type = NEW.car_type),
        player_place = (SELECT coalesce(max(player_place), 0) + 1 FROM races WHERE account_id = NEW.account_id),
        player_laps_place = (SELECT coalesce(max(player_laps_place), 0) + 1 FROM races
                             WHERE account_id = NEW.account_id AND num_laps = NEW.num_laps)
    WHERE id = NEW.id;
END;
CREATE TRIGGER IF NOT EXISTS races_unplaced AFTER DELETE ON races BEGIN
    UPDATE races SET track_place = track_place - 1
        WHERE track = OLD.track AND num_laps = OLD.num_laps AND track_place > OLD.track_place;
    UPDATE races SET class_place = class_place - 1
        WHERE track = OLD.track AND num_laps = OLD.num_laps AND car_type = OLD.car_type AND class_place > OLD.class_place;
    UPDATE races SET player_place = player_place - 1 WHERE account_id = OLD.account_id AND player_place > OLD.player_place;
    UPDATE races SET player_laps_place = player_laps_place - 1
        WHERE account_id = OLD.account_id AND num_laps = OLD.num_laps AND player_laps_place > OLD.player_laps_place;
END;
CREATE INDEX IF NOT EXISTS races_by_track_place ON races (track, num_laps, track_place);
CREATE INDEX IF NOT EXISTS races_by_class_place ON races (track, num_laps, car_type, class_place);
CREATE INDEX IF NOT EXISTS races_by_player_place ON races (account_id, player_place);
CREATE INDEX IF NOT EXISTS races_by_player_laps_place ON races (account_id, num_laps, player_laps_place);
CREATE TRIGGER IF NOT EXISTS races_counted AFTER INSERT ON races BEGIN
    INSERT INTO track_race_counts VALUES (NEW.track, NEW.num_laps, NEW.car_type, 1)
        ON CONFLICT (track, num_laps, car_type) DO UPDATE SET races = races + 1;
    INSERT INTO player_race_counts VALUES (NEW.account_id, NEW.num_laps, 1)
        ON CONFLICT (account_id, num_laps) DO UPDATE SET races = races + 1;
END;
CREATE TRIGGER IF NOT EXISTS races_uncounted AFTER DELETE ON races BEGIN
    UPDATE track_race_counts SET races = races - 1
        WHERE track = OLD.track AND num_laps = OLD.num_laps AND car_type = OLD.car_type;
    UPDATE player_race_counts SET races = races - 1 WHERE account_id = OLD.account_id AND num_laps = OLD.num_laps;
END;
CREATE INDEX IF NOT EXISTS races_of_track_by_time ON races (track, num_laps, seconds, id DESC);
CREATE INDEX IF NOT EXISTS races_of_track_class_by_time ON races (track, num_laps, car_type, seconds, id DESC);
CREATE INDEX IF NOT EXISTS races_of_account_by_time ON races (account_id, seconds, id DESC);
)sql";

// Races counted by time, for deep fastest-first pages; made and filled once for databases made
// before them.
std::string timeCountsSchema() {
    return createTimeCountsSql(true) + "CREATE TRIGGER IF NOT EXISTS races_timed AFTER INSERT ON races BEGIN\n" +
           addRowTimeCountsSql() + "END;\nCREATE TRIGGER IF NOT EXISTS races_untimed AFTER DELETE ON races BEGIN\n" +
           takeRowTimeCountsSql() + "END;\n";
}

constexpr const char* kHasRaceSeconds = "SELECT count(*) FROM pragma_table_info('races') WHERE name = 'seconds'";
constexpr const char* kHasRacePlaces = "SELECT count(*) FROM pragma_table_info('races') WHERE name = 'track_place'";
constexpr const char* kHasRaceCounts = "SELECT count(*) FROM sqlite_master WHERE name = 'track_race_counts'";
constexpr const char* kHasTimeCounts = "SELECT count(*) FROM sqlite_master WHERE name = 'track_time_counts'";

// The name key form is kept in the database's user version.
constexpr const char* kNameKeysCurrent = "SELECT user_version >= 2 FROM pragma_user_version";
static_assert(kNameKeyForm == 2);
constexpr const char* kStoredNames = "SELECT id, name, name_key FROM accounts WHERE name IS NOT NULL";
constexpr const char* kSetFreeNameKey =
    "UPDATE accounts SET name_key = ?1 WHERE id = ?2 AND NOT EXISTS (SELECT 1 FROM accounts WHERE name_key = ?1)";

constexpr const char* kInsertAccount = "INSERT INTO accounts (token_hash, created) VALUES (?1, ?2)";
constexpr const char* kNameAccount = "UPDATE accounts SET name = ?1, name_key = ?2 WHERE id = ?3";
constexpr const char* kTokenHash = "SELECT token_hash FROM accounts WHERE id = ?1";
constexpr const char* kRecording = "SELECT data FROM recordings WHERE race_id = ?1";
constexpr const char* kInsertRace = R"sql(
INSERT INTO races (account_id, track, num_laps, kart, timer, start_side, car_type, car_number, created, seconds)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, CAST(?5 AS REAL)))sql";
constexpr const char* kInsertRecording = "INSERT INTO recordings (race_id, data) VALUES (?1, ?2)";
constexpr const char* kRacesAfter =
    "SELECT id, track, start_side, car_type, timer, kart FROM races WHERE id > ?1 ORDER BY id LIMIT ?2";
constexpr const char* kRemoveRecording = "DELETE FROM recordings WHERE race_id = ?1";
constexpr const char* kRemoveRace = "DELETE FROM races WHERE id = ?1";

int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Whether a one-number query answers more than 0.
bool holds(Connection& connection, const char* sql) {
    Query query(connection, sql);
    return query.step() && query.integer(0) > 0;
}

// The column numbers follow the SELECT that raceListSql builds, so both must change together. The
// total comes with each row; a page without rows leaves it at the RacePage default.
RacePage pageFrom(Query& query) {
    RacePage page;
    while (query.step()) {
        RaceRow row;
        row.id = query.integer(0);
        row.track = static_cast<int>(query.integer(1));
        row.timer = query.text(2);
        row.numLaps = static_cast<int>(query.integer(3));
        row.kart = static_cast<int>(query.integer(4));
        row.startSide = static_cast<int>(query.integer(5));
        row.playerName = query.text(6);
        page.total = query.integer(7);
        row.carType = static_cast<int>(query.integer(8));
        row.carNumber = static_cast<int>(query.integer(9));
        page.rows.push_back(std::move(row));
    }
    return page;
}

class SqliteRaceStore : public RaceStore {
public:
    SqliteRaceStore(const std::string& path, int connections)
        : path_(path), pool_(static_cast<size_t>(connections), [path] { return std::make_unique<Connection>(path); }) {
        prepare();
        writer_ = std::make_unique<SingleWriter>(path);
    }

    NewAccount createAccount(const std::string& tokenHash) override {
        return write([&](Connection& connection) {
            Query(connection, kInsertAccount).bind(1, tokenHash).bind(2, unixNow()).step();
            NewAccount account{sqlite3_last_insert_rowid(connection.db()), ""};
            account.name = defaultPlayerName(account.id);
            try {
                Query(connection, kNameAccount).bind(1, account.name).bind(2, playerNameKey(account.name)).bind(3, account.id).step();
            } catch (const NameTaken&) {
                throw StoreError("the name of a new account is taken");
            }
            return account;
        });
    }

    std::optional<std::string> tokenHash(int64_t accountId) override {
        auto connection = pool_.acquire();
        Query query(*connection, kTokenHash);
        query.bind(1, accountId);
        if (!query.step()) return std::nullopt;
        return query.text(0);
    }

    bool rename(int64_t accountId, const std::string& name, const std::string& nameKey) override {
        return write([&](Connection& connection) {
            try {
                Query(connection, kNameAccount).bind(1, name).bind(2, nameKey).bind(3, accountId).step();
            } catch (const NameTaken&) {
                return false;
            }
            return true;
        });
    }

    RacePage racesOfTrack(int track, int numLaps, int carType, int64_t page, ListOrder order) override {
        const RaceList list = carType == kAllClasses ? RaceList::OfTrack : RaceList::OfTrackClass;
        return pageOf(list, order, page, [&](Query& query) {
            query.bind(1, track).bind(2, numLaps);
            if (carType != kAllClasses) query.bind(5, carType);
        });
    }

    RacePage racesOfPlayer(const std::string& nameKey, int numLaps, int64_t page, ListOrder order) override {
        return pageOf(playerList(numLaps), order, page, [&](Query& query) { query.bind(1, nameKey).bind(2, numLaps); });
    }

    std::optional<std::string> recording(int64_t raceId) override {
        auto connection = pool_.acquire();
        Query query(*connection, kRecording);
        query.bind(1, raceId);
        if (!query.step()) return std::nullopt;
        return query.text(0);
    }

    int64_t publish(const NewRace& race) override {
        return write([&](Connection& connection) {
            Query(connection, kInsertRace)
            .bind(1, race.accountId)
            .bind(2, race.track)
            .bind(3, race.numLaps)
            .bind(4, race.kart)
            .bind(5, race.timer)
            .bind(6, race.startSide)
            .bind(7, race.carType)
            .bind(8, race.carNumber)
            .bind(9, unixNow())
            .step();
            const int64_t raceId = sqlite3_last_insert_rowid(connection.db());
            Query(connection, kInsertRecording).bind(1, raceId).bindBlob(2, race.recording).step();
            return raceId;
        });
    }

    std::vector<StoredRace> racesAfter(int64_t afterId, int count) override {
        auto connection = pool_.acquire();
        Query query(*connection, kRacesAfter);
        query.bind(1, afterId).bind(2, count);
        std::vector<StoredRace> races;
        while (query.step()) {
            races.push_back({query.integer(0), static_cast<int>(query.integer(1)), static_cast<int>(query.integer(2)),
                             static_cast<int>(query.integer(3)), query.text(4), static_cast<int>(query.integer(5))});
        }
        return races;
    }

    bool removeRace(int64_t raceId) override {
        auto connection = pool_.acquire();
        WriteTransaction transaction(*connection);
        // The recording refers to the race, so with foreign keys on the race cannot be deleted
        // first.
        Query(*connection, kRemoveRecording).bind(1, raceId).step();
        Query(*connection, kRemoveRace).bind(1, raceId).step();
        // Counts only rows the DELETE itself removed, not the trigger's updates, so false means no
        // race had this id.
        const bool removed = sqlite3_changes(connection->db()) > 0;
        transaction.commit();
        return removed;
    }

    // While writes fail, the storage is not healthy even though it answers reads: the probe then
    // also tries a write, so that the disk's return is noticed without waiting for a player.
    void ping() override {
        try {
            requireFile();
            auto connection = pool_.acquire();
            connection->exec("SELECT 1 FROM accounts LIMIT 1");
        } catch (const StoreUnavailable& failure) {
            outage_.failed(failure.what());
            throw;
        }
        if (outage_.out()) write([](Connection& connection) { connection.exec(kWriteProbe); });
    }

private:
    // One page of `list`; `bindList` binds the list's own parameters (?1, ?2, ?5).
    RacePage pageOf(RaceList list, ListOrder order, int64_t page, const std::function<void(Query&)>& bindList) {
        auto connection = pool_.acquire();
        const int64_t offset = (page - 1) * kRacesPerPage;
        if (order == ListOrder::Fastest && depthOf(page) == PageDepth::Deep) {
            // The counts and the page are read from one snapshot of the database.
            ReadTransaction snapshot(*connection);
            if (auto start = fastestStart(*connection, list, offset, bindList)) {
                Query query(*connection, fastestPageFromSql(list).c_str());
                bindList(query);
                query.bind(3, kRacesPerPage).bind(4, offset - start->before).bind(6, start->bucket);
                return pageFrom(query);
            }
            return {};
        }
        Query query(*connection, raceListSql(list, order, depthOf(page)).c_str());
        bindList(query);
        query.bind(3, kRacesPerPage).bind(4, offset);
        return pageFrom(query);
    }

    // The hundredth of a second in which the race `offset` places down a fastest-first list ends,
    // and the races before it, from the list's counts by time: a sum over a few hundred counts
    // here costs SQLite less than in SQL.
    static std::optional<BucketStart> fastestStart(Connection& connection, RaceList list, int64_t offset,
                                                   const std::function<void(Query&)>& bindList) {
        auto counts = [&](int level, int64_t second) {
            Query query(connection, timeCountsSql(list, level).c_str());
            bindList(query);
            if (level == 1) query.bind(6, second);
            std::vector<BucketCount> buckets;
            while (query.step()) buckets.push_back({query.integer(0), query.integer(1)});
            return buckets;
        };
        const auto second = bucketHolding(counts(0, 0), offset, 0);
        if (!second) return std::nullopt;
        return bucketHolding(counts(1, second->bucket), offset, second->before);
    }

    // An open connection keeps answering from a file that was deleted under it, and what it
    // writes there is lost at the next start, so the file must still be where the next start will
    // look for it.
    void requireFile() const {
        std::error_code error;
        if (path_ != ":memory:" && !std::filesystem::is_regular_file(path_, error))
            throw StoreUnavailable("the database file " + path_ + " is gone");
    }

    // Runs `work` on the writer. While the disk refuses writes (full, read-only, file gone), one
    // write in a while tries it and the rest are answered unavailable at once; the outage is
    // logged once as it starts and once as it ends.
    template <class Work>
    std::invoke_result_t<Work, Connection&> write(Work work) {
        if (outage_.stayAway()) throw StoreUnavailable("the database does not take writes");
        try {
            requireFile();
            if constexpr (std::is_void_v<std::invoke_result_t<Work, Connection&>>) {
                writer_->run(work);
                outage_.worked();
            } else {
                auto result = writer_->run(work);
                outage_.worked();
                return result;
            }
        } catch (const StoreUnavailable& failure) {
            outage_.failed(failure.what());
            throw;
        }
    }

    // WAL mode and the tables, indexes and counts, before the writer opens its connection.
    void prepare() {
        auto connection = pool_.acquire();
        connection->exec("PRAGMA journal_mode = WAL");
        WriteTransaction transaction(*connection);
        connection->exec(kSchema);
        if (!holds(*connection, kHasRaceSeconds)) connection->exec(kRaceSeconds);
        if (!holds(*connection, kHasRaceCounts)) connection->exec(kRaceCounts);
        if (!holds(*connection, kHasRacePlaces)) connection->exec(kRacePlaces);
        connection->exec(kCountingAndIndexes);
        const bool timeCounted = holds(*connection, kHasTimeCounts);
        connection->exec(timeCountsSchema().c_str());
        if (!timeCounted) connection->exec(fillTimeCountsSql().c_str());
        if (!holds(*connection, kNameKeysCurrent)) {
            rekeyStoredNames(*connection);
            connection->exec(("PRAGMA user_version = " + std::to_string(kNameKeyForm)).c_str());
        }
        transaction.commit();
    }

    static void rekeyStoredNames(Connection& connection) {
        std::vector<StoredName> accounts;
        // The names are all read before the first update, so the scan does not run over rows that
        // are being changed.
        Query names(connection, kStoredNames);
        while (names.step()) accounts.push_back({names.integer(0), names.text(1), names.text(2)});
        rekeyNames(accounts, [&](int64_t id, const std::string& key) {
            Query(connection, kSetFreeNameKey).bind(1, key).bind(2, id).step();
            return sqlite3_changes(connection.db()) == 1;
        });
    }

    std::string path_;
    ConnectionPool<Connection> pool_;
    std::unique_ptr<SingleWriter> writer_;
    OutageWatch outage_{"the SQLite database"};
};

}  // namespace

// Returns only when the tables are ready; a failure to open or prepare the file is thrown from
// here.
std::unique_ptr<RaceStore> openSqliteRaceStore(const std::string& path, int connections) {
    return std::make_unique<SqliteRaceStore>(path, connections);
}

}  // namespace service
