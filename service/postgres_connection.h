#pragma once
#include <libpq-fe.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "service/race_store.h"

namespace service::postgres {

using Deadline = std::chrono::steady_clock::time_point;

// A UNIQUE constraint refused the statement.
struct NameTaken {};

// The server gave up on a statement that ran past its time: it is there, only busy or blocked.
struct StatementTooSlow : StoreUnavailable {
    using StoreUnavailable::StoreUnavailable;
};

struct ClearResult {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ClearResult>;

// A statement parameter: text, or raw bytes sent in binary form.
struct Param {
    Param(int64_t value) : value(std::to_string(value)) {}
    Param(std::string text) : value(std::move(text)) {}
    static Param bytes(const std::string& data) {
        Param param(data);
        param.binary = true;
        return param;
    }
    std::string value;
    bool binary = false;
};

// One connection to the server, used by one request at a time. Every wait on the server ends at
// the deadline of the request: a server that is down or stalled makes the call throw
// StoreUnavailable in time, and the connection is then broken. Each statement is prepared once per
// connection, the first time it runs there, so it is planned once, not at every request.
class Connection {
public:
    Connection(const std::string& address, Deadline deadline);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool broken() const { return broken_ || PQstatus(connection_) != CONNECTION_OK; }
    void setDeadline(Deadline deadline) { deadline_ = deadline; }

    // A script of several statements, not prepared.
    void script(const char* sql);
    // Runs one statement, prepared on this connection the first time; `sql` must outlive the
    // connection (it names the prepared statement). Results come back as text, or binary when asked.
    Result run(const char* sql, const std::vector<Param>& params, bool binaryResult = false);

private:
    void waitFor(short events);
    Result lastResult();
    Result check(Result result);
    [[noreturn]] void unavailable(const std::string& why);

    PGconn* connection_ = nullptr;
    Deadline deadline_;
    bool broken_ = false;
    std::map<const char*, std::string> prepared_;  // statement names by the address of their SQL
};

}  // namespace service::postgres
