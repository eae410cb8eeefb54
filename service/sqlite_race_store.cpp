#include "service/sqlite_race_store.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <map>

#include "service/connection_pool.h"
#include "service/player_name.h"

namespace service {

namespace {

constexpr int kBusyTimeoutMs = 5000;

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
CREATE INDEX IF NOT EXISTS races_of_track ON races (track, num_laps, id);
CREATE INDEX IF NOT EXISTS races_of_track_class ON races (track, num_laps, car_type, id);
CREATE INDEX IF NOT EXISTS races_of_account ON races (account_id, id);
CREATE TABLE IF NOT EXISTS recordings (
    race_id INTEGER PRIMARY KEY REFERENCES races (id),
    data BLOB NOT NULL);
)sql";

constexpr const char* kInsertAccount = "INSERT INTO accounts (token_hash, created) VALUES (?1, ?2)";
constexpr const char* kNameAccount = "UPDATE accounts SET name = ?1, name_key = ?2 WHERE id = ?3";
constexpr const char* kTokenHash = "SELECT token_hash FROM accounts WHERE id = ?1";
constexpr const char* kRacesOfTrack = R"sql(
SELECT r.id, r.track, r.timer, r.num_laps, r.kart, r.start_side, a.name, t.total, r.car_type, r.car_number
FROM (SELECT count(*) AS total FROM races WHERE track = ?1 AND num_laps = ?2) AS t
CROSS JOIN races AS r JOIN accounts AS a ON a.id = r.account_id
WHERE r.track = ?1 AND r.num_laps = ?2
ORDER BY r.id DESC LIMIT ?3 OFFSET ?4)sql";
constexpr const char* kRacesOfTrackClass = R"sql(
SELECT r.id, r.track, r.timer, r.num_laps, r.kart, r.start_side, a.name, t.total, r.car_type, r.car_number
FROM (SELECT count(*) AS total FROM races WHERE track = ?1 AND num_laps = ?2 AND car_type = ?5) AS t
CROSS JOIN races AS r JOIN accounts AS a ON a.id = r.account_id
WHERE r.track = ?1 AND r.num_laps = ?2 AND r.car_type = ?5
ORDER BY r.id DESC LIMIT ?3 OFFSET ?4)sql";
constexpr const char* kRacesOfPlayer = R"sql(
SELECT r.id, r.track, r.timer, r.num_laps, r.kart, r.start_side, a.name,
       (SELECT count(*) FROM races AS c WHERE c.account_id = a.id AND (?2 = 0 OR c.num_laps = ?2)),
       r.car_type, r.car_number
FROM accounts AS a JOIN races AS r ON r.account_id = a.id
WHERE a.name_key = ?1 AND (?2 = 0 OR r.num_laps = ?2)
ORDER BY r.id DESC LIMIT ?3 OFFSET ?4)sql";
constexpr const char* kRecording = "SELECT data FROM recordings WHERE race_id = ?1";
constexpr const char* kInsertRace = R"sql(
INSERT INTO races (account_id, track, num_laps, kart, timer, start_side, car_type, car_number, created)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9))sql";
constexpr const char* kInsertRecording = "INSERT INTO recordings (race_id, data) VALUES (?1, ?2)";
constexpr const char* kRacesAfter =
    "SELECT id, track, start_side, car_type, timer FROM races WHERE id > ?1 ORDER BY id LIMIT ?2";
constexpr const char* kRemoveRecording = "DELETE FROM recordings WHERE race_id = ?1";
constexpr const char* kRemoveRace = "DELETE FROM races WHERE id = ?1";

struct NameTaken {};

int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// One connection with its prepared statements, used by one request at a time.
class Connection {
public:
    explicit Connection(const std::string& path) {
        const int rc = sqlite3_open_v2(path.c_str(), &db_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            const std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            sqlite3_close_v2(db_);
            throw StoreError("cannot open " + path + ": " + why);
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        exec("PRAGMA foreign_keys = ON");
    }
    ~Connection() {
        for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
        sqlite3_close_v2(db_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void exec(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            const std::string why = message ? message : sqlite3_errmsg(db_);
            sqlite3_free(message);
            throw StoreError(why);
        }
    }

    sqlite3_stmt* prepared(const char* sql) {
        auto& statement = statements_[sql];
        if (!statement && sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
            fail();
        return statement;
    }

    [[noreturn]] void fail() { throw StoreError(sqlite3_errmsg(db_)); }
    sqlite3* db() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    std::map<const char*, sqlite3_stmt*> statements_;  // keyed by the address of the SQL text
};

// One run of a prepared statement with its parameters; resets the statement when done.
class Query {
public:
    Query(Connection& connection, const char* sql) : connection_(connection), statement_(connection.prepared(sql)) {}
    ~Query() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Query& bind(int index, int64_t value) {
        check(sqlite3_bind_int64(statement_, index, value));
        return *this;
    }
    Query& bind(int index, const std::string& text) {
        check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC));
        return *this;
    }
    Query& bindBlob(int index, const std::string& bytes) {
        check(sqlite3_bind_blob(statement_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC));
        return *this;
    }
    // True while a row is available. A UNIQUE constraint failure throws NameTaken.
    bool step() {
        const int rc = sqlite3_step(statement_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        if (sqlite3_extended_errcode(connection_.db()) == SQLITE_CONSTRAINT_UNIQUE) throw NameTaken{};
        connection_.fail();
    }
    int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
    std::string text(int column) const {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
        return bytes ? std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(statement_, column))) : std::string();
    }

private:
    void check(int rc) {
        if (rc != SQLITE_OK) connection_.fail();
    }
    Connection& connection_;
    sqlite3_stmt* statement_;
};

// A write transaction; rolled back unless committed.
class WriteTransaction {
public:
    explicit WriteTransaction(Connection& connection) : connection_(connection) { connection_.exec("BEGIN IMMEDIATE"); }
    ~WriteTransaction() {
        if (!committed_) sqlite3_exec(connection_.db(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void commit() {
        connection_.exec("COMMIT");
        committed_ = true;
    }

private:
    Connection& connection_;
    bool committed_ = false;
};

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
        auto connection = pool_.acquire();
        connection->exec("PRAGMA journal_mode = WAL");
        connection->exec(kSchema);
    }

    NewAccount createAccount(const std::string& tokenHash) override {
        auto connection = pool_.acquire();
        WriteTransaction transaction(*connection);
        Query(*connection, kInsertAccount).bind(1, tokenHash).bind(2, unixNow()).step();
        NewAccount account{sqlite3_last_insert_rowid(connection->db()), ""};
        account.name = defaultPlayerName(account.id);
        try {
            Query(*connection, kNameAccount).bind(1, account.name).bind(2, playerNameKey(account.name)).bind(3, account.id).step();
        } catch (const NameTaken&) {
            throw StoreError("the name of a new account is taken");
        }
        transaction.commit();
        return account;
    }

    std::optional<std::string> tokenHash(int64_t accountId) override {
        auto connection = pool_.acquire();
        Query query(*connection, kTokenHash);
        query.bind(1, accountId);
        if (!query.step()) return std::nullopt;
        return query.text(0);
    }

    bool rename(int64_t accountId, const std::string& name, const std::string& nameKey) override {
        auto connection = pool_.acquire();
        try {
            Query(*connection, kNameAccount).bind(1, name).bind(2, nameKey).bind(3, accountId).step();
        } catch (const NameTaken&) {
            return false;
        }
        return true;
    }

    RacePage racesOfTrack(int track, int numLaps, int carType, int64_t page) override {
        auto connection = pool_.acquire();
        Query query(*connection, carType == kAllClasses ? kRacesOfTrack : kRacesOfTrackClass);
        query.bind(1, track).bind(2, numLaps).bind(3, kRacesPerPage).bind(4, (page - 1) * kRacesPerPage);
        if (carType != kAllClasses) query.bind(5, carType);
        return pageFrom(query);
    }

    RacePage racesOfPlayer(const std::string& nameKey, int numLaps, int64_t page) override {
        auto connection = pool_.acquire();
        Query query(*connection, kRacesOfPlayer);
        query.bind(1, nameKey).bind(2, numLaps).bind(3, kRacesPerPage).bind(4, (page - 1) * kRacesPerPage);
        return pageFrom(query);
    }

    std::optional<std::string> recording(int64_t raceId) override {
        auto connection = pool_.acquire();
        Query query(*connection, kRecording);
        query.bind(1, raceId);
        if (!query.step()) return std::nullopt;
        return query.text(0);
    }

    int64_t publish(const NewRace& race) override {
        auto connection = pool_.acquire();
        WriteTransaction transaction(*connection);
        Query(*connection, kInsertRace)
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
        const int64_t raceId = sqlite3_last_insert_rowid(connection->db());
        Query(*connection, kInsertRecording).bind(1, raceId).bindBlob(2, race.recording).step();
        transaction.commit();
        return raceId;
    }

    std::vector<StoredRace> racesAfter(int64_t afterId, int count) override {
        auto connection = pool_.acquire();
        Query query(*connection, kRacesAfter);
        query.bind(1, afterId).bind(2, count);
        std::vector<StoredRace> races;
        while (query.step()) {
            races.push_back({query.integer(0), static_cast<int>(query.integer(1)), static_cast<int>(query.integer(2)),
                             static_cast<int>(query.integer(3)), query.text(4)});
        }
        return races;
    }

    bool removeRace(int64_t raceId) override {
        auto connection = pool_.acquire();
        WriteTransaction transaction(*connection);
        Query(*connection, kRemoveRecording).bind(1, raceId).step();
        Query(*connection, kRemoveRace).bind(1, raceId).step();
        const bool removed = sqlite3_changes(connection->db()) > 0;
        transaction.commit();
        return removed;
    }

    // An open connection keeps answering from a file that was deleted under it, so the file must
    // also still be where new connections (and the next start) will look for it.
    void ping() override {
        std::error_code error;
        if (path_ != ":memory:" && !std::filesystem::is_regular_file(path_, error))
            throw StoreError("the database file " + path_ + " is gone");
        auto connection = pool_.acquire();
        connection->exec("SELECT 1 FROM accounts LIMIT 1");
    }

private:
    std::string path_;
    ConnectionPool<Connection> pool_;
};

}  // namespace

std::unique_ptr<RaceStore> openSqliteRaceStore(const std::string& path, int connections) {
    return std::make_unique<SqliteRaceStore>(path, connections);
}

}  // namespace service
