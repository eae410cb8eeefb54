#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <string>

#include "service/race_store.h"

namespace service::sqlite {

constexpr int kBusyTimeoutMs = 5000;

// Failures of the disk under the database rather than of the statement: busy, full, read-only,
// unreadable or unwritable. They pass once the disk is mended, so they are worth trying again.
inline bool diskTrouble(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PROTOCOL: return true;
        default: return false;
    }
}

[[noreturn]] inline void throwFailure(int code, const std::string& why) {
    if (diskTrouble(code)) throw StoreUnavailable(why);
    throw StoreError(why);
}

// A UNIQUE constraint refused the statement.
struct NameTaken {};

// One connection with its prepared statements, used by one request at a time.
class Connection {
public:
    explicit Connection(const std::string& path) {
        const int rc = sqlite3_open_v2(path.c_str(), &db_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            // The message belongs to the handle, so it is copied before the close. The close is
            // done here because the destructor does not run for a constructor that throws.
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
        const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            const std::string why = message ? message : sqlite3_errmsg(db_);
            sqlite3_free(message);
            throwFailure(rc, why);
        }
    }

    sqlite3_stmt* prepared(const char* sql) {
        // A failed prepare leaves a null entry, so the next call tries again. Because the key is
        // an address, the text must stay unchanged at that address for as long as the connection
        // lives.
        auto& statement = statements_[sql];
        if (!statement && sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
            fail();
        return statement;
    }

    [[noreturn]] void fail() { throwFailure(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_)); }
    sqlite3* db() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    std::map<const char*, sqlite3_stmt*> statements_;  // keyed by the address of the SQL text
};

// One run of a prepared statement with its parameters; resets the statement when done.
class Query {
public:
    Query(Connection& connection, const char* sql) : connection_(connection), statement_(connection.prepared(sql)) {}
    // Resetting ends the read that an unfinished query holds open, and the bindings are cleared
    // because they point into the caller's strings.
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
    // SQLITE_STATIC makes no copy, so the string must live until the last step. A temporary does
    // when bind and step stand in one expression.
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
    // Reads text and blobs alike by byte count, so zero bytes survive; NULL and an empty value
    // both give an empty string.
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
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
    // not halfway through the work.
    explicit WriteTransaction(Connection& connection) : connection_(connection) { connection_.exec("BEGIN IMMEDIATE"); }
    ~WriteTransaction() {
        if (!committed_) sqlite3_exec(connection_.db(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void commit() {
        // If COMMIT throws, committed_ stays false and the destructor rolls back.
        connection_.exec("COMMIT");
        committed_ = true;
    }

private:
    Connection& connection_;
    bool committed_ = false;
};

// Reads that see one state of the database, whatever is written meanwhile; ended when it goes.
class ReadTransaction {
public:
    explicit ReadTransaction(Connection& connection) : connection_(connection) { connection_.exec("BEGIN"); }
    ~ReadTransaction() { sqlite3_exec(connection_.db(), "COMMIT", nullptr, nullptr, nullptr); }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    Connection& connection_;
};

}  // namespace service::sqlite
