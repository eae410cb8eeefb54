/*
 * Drives libpq without blocking, so that waits on the server go through waitFor() and end at
 * deadline_. script() and run() send a command, lastResult() flushes it and reads until libpq has
 * nothing more, and check() turns the outcome into a result or an exception. Losing the server or
 * running out of time goes through unavailable(), which marks the connection broken; a refused or
 * slow statement does not.
 */
#include "service/postgres_connection.h"

#include <poll.h>

#include <cstring>

namespace service::postgres {

namespace {

constexpr const char* kUniqueViolation = "23505";
constexpr const char* kQueryCanceled = "57014";

// Errors that say the server cannot serve now (connection lost, shutting down, out of resources),
// not that the statement was wrong.
bool serverUnavailable(const char* state) {
    // Matches "57P" rather than all of class 57, which also holds 57014, a cancelled statement on
    // a running server.
    return state && (std::strncmp(state, "08", 2) == 0 || std::strncmp(state, "57P", 3) == 0 ||
                     std::strncmp(state, "53", 2) == 0);
}

}  // namespace

Connection::Connection(const std::string& address, Deadline deadline) : deadline_(deadline) {
    const char* keys[] = {"dbname", nullptr};
    const char* values[] = {address.c_str(), nullptr};
    // The 1 makes libpq expand dbname, so the address may be a whole connection string or URI.
    connection_ = PQconnectStartParams(keys, values, 1);
    if (!connection_) throw StoreUnavailable("cannot connect to PostgreSQL: out of memory");
    if (PQstatus(connection_) == CONNECTION_BAD) unavailable(std::string("cannot connect to PostgreSQL: ") + PQerrorMessage(connection_));
    // libpq asks callers to act first as if polling had returned WRITING, so the loop waits for
    // the socket before its first PQconnectPoll.
    for (auto state = PGRES_POLLING_WRITING; state != PGRES_POLLING_OK; state = PQconnectPoll(connection_)) {
        if (state == PGRES_POLLING_FAILED) unavailable(std::string("cannot connect to PostgreSQL: ") + PQerrorMessage(connection_));
        waitFor(state == PGRES_POLLING_READING ? POLLIN : POLLOUT);
    }
    if (PQsetnonblocking(connection_, 1) != 0) unavailable("cannot use PostgreSQL without blocking");
}

Connection::~Connection() { PQfinish(connection_); }

void Connection::unavailable(const std::string& why) {
    broken_ = true;
    throw StoreUnavailable(why);
}

void Connection::waitFor(short events) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
    pollfd ready{PQsocket(connection_), events, 0};
    // poll() takes a negative timeout as no limit, so a passed deadline must skip it. Less than a
    // millisecond left rounds to 0 and counts as passed.
    const int got = left.count() > 0 ? ::poll(&ready, 1, static_cast<int>(left.count())) : 0;
    if (got == 0) unavailable("PostgreSQL did not answer in time");
    if (got < 0) unavailable("cannot wait for PostgreSQL");
}

// Sends what is queued and collects every result of the command; the last one counts.
Result Connection::lastResult() {
    for (;;) {
        const int flushed = PQflush(connection_);
        if (flushed == 0) break;
        if (flushed < 0) unavailable(std::string("lost PostgreSQL: ") + PQerrorMessage(connection_));
        // Waits for input too: a server blocked on sending its own output may not read ours until
        // that is taken in.
        waitFor(POLLIN | POLLOUT);
        if (!PQconsumeInput(connection_)) unavailable(std::string("lost PostgreSQL: ") + PQerrorMessage(connection_));
    }
    Result last;
    for (;;) {
        while (PQisBusy(connection_)) {
            waitFor(POLLIN);
            if (!PQconsumeInput(connection_)) unavailable(std::string("lost PostgreSQL: ") + PQerrorMessage(connection_));
        }
        // Would block past the deadline if libpq were still busy, hence the loop above. It must be
        // called until it gives null, or the connection refuses the next command.
        PGresult* result = PQgetResult(connection_);
        if (!result) break;
        // The first failure is the one to report.
        if (!last || PQresultStatus(last.get()) == PGRES_COMMAND_OK || PQresultStatus(last.get()) == PGRES_TUPLES_OK)
            last.reset(result);
        else
            PQclear(result);
    }
    return check(std::move(last));
}

Result Connection::check(Result result) {
    const auto status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
    const char* state = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
    if (state && std::strcmp(state, kUniqueViolation) == 0) throw NameTaken{};
    const std::string why = result ? PQresultErrorMessage(result.get()) : PQerrorMessage(connection_);
    if (state && std::strcmp(state, kQueryCanceled) == 0) throw StatementTooSlow("PostgreSQL statement too slow: " + why);
    if (serverUnavailable(state) || PQstatus(connection_) != CONNECTION_OK) unavailable("PostgreSQL unavailable: " + why);
    throw StoreError(why);
}

// The simple query protocol takes several statements at once, which a prepared statement cannot.
void Connection::script(const char* sql) {
    if (!PQsendQuery(connection_, sql)) unavailable(std::string("lost PostgreSQL: ") + PQerrorMessage(connection_));
    lastResult();
}

Result Connection::run(const char* sql, const std::vector<Param>& params, bool binaryResult) {
    // Looked up by pointer, so equal text at another address is prepared again under another name.
    auto name = prepared_.find(sql);
    if (name == prepared_.end()) {
        const std::string statement = "ct2_" + std::to_string(prepared_.size());
        if (!PQsendPrepare(connection_, statement.c_str(), sql, static_cast<int>(params.size()), nullptr))
            unavailable(std::string("lost PostgreSQL: ") + PQerrorMessage(connection_));
        lastResult();
        // Recorded only after the server accepted it; the names run ct2_0, ct2_1 and so on by map
        // size.
        name = prepared_.emplace(sql, statement).first;
    }
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    for (const auto& param : params) {
        // Points into params, which outlives the call. For text, libpq ignores the length and
        // reads to the string's closing zero.
        values.push_back(param.value.data());
        lengths.push_back(static_cast<int>(param.value.size()));
        formats.push_back(param.binary ? 1 : 0);
    }
    if (!PQsendQueryPrepared(connection_, name->second.c_str(), static_cast<int>(params.size()), values.data(),
                             lengths.data(), formats.data(), binaryResult ? 1 : 0))
        unavailable(std::string("lost PostgreSQL: ") + PQerrorMessage(connection_));
    return lastResult();
}

}  // namespace service::postgres
