// A PostgreSQL server that stops or hangs: the service answers 503 with Retry-After in time, logs
// the outage once, and serves again by itself once the server is back.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "tests/app/temp_dir.h"
#include "tests/service/service_fixture.h"

namespace {

// Puts a running service through PostgreSQL trouble and checks both its answers and its log file.
// The first test publishes one race, keeps the list it gives as a reference, then stops and later
// freezes the same server, expecting the same list after each recovery. The second holds a table
// lock from a separate psql session while the service tries to read. Both count log lines that
// contain a given text, a line counting once however often the text occurs in it, and a log that
// cannot be opened counts as zero.
size_t linesHolding(const std::filesystem::path& log, const std::string& text) {
    std::ifstream in(log);
    size_t count = 0;
    for (std::string line; std::getline(in, line);) count += line.find(text) != std::string::npos;
    return count;
}

TEST(PostgresOutage, StoppedOrHungServerGets503AndTheServiceRecoversByItself) {
    const auto bin = PostgresServer::binaries();
    if (!bin) GTEST_SKIP() << "no PostgreSQL server installed (Debian package postgresql); skipped";
    TempDir temp;
    PostgresServer postgres(*bin);
    const auto log = temp.path() / "service.log";
    ServiceProcess service(postgres.createDatabase(), log);
    Wire wire(service.port());
    const WireAnswer account = wire.post("signup.php", "userid=0&game=User");
    // The answer is the id, a comma and the name, so the id is what stands before the first comma.
    const std::string id = account.body.substr(0, account.body.find(','));
    ASSERT_EQ(wire.post("create.php", createBodyFor(id, 1, 4), account.token).status, 200);
    auto list = [&] { return wire.post("getraces.php", "CarType=5&CurrentTrack=1&NumLaps=10&Page=1"); };
    const std::string before = list().body;
    // With a real race in the list, an empty answer after the outage cannot pass for a recovery.
    ASSERT_NE(before, "NAN");

    for (const std::string outage : {"stopped", "hung"}) {
        if (outage == "stopped")
            postgres.shutDown();
        else
            postgres.freeze();
        // Even requests read and odd ones write, with a health check after each. That makes 16
        // failing requests per outage, against a single log line expected for it.
        for (int request = 0; request < 8; ++request) {
            const WireAnswer answer = request % 2 ? wire.post("signup.php", "userid=0&game=User") : list();
            EXPECT_EQ(answer.status, 503) << outage << " " << request << ": " << answer.body;
            EXPECT_EQ(answer.retryAfter, "2") << outage;
            EXPECT_EQ(wire.get("/healthz").status, 503) << outage;
        }
        if (outage == "stopped")
            postgres.startAgain();
        else
            postgres.thaw();
        WireAnswer answer;
        // Recovery may take a while, so the list is asked again every 100 ms, up to 100 times. The
        // last answer is kept for the checks below.
        for (int tries = 0; tries < 100 && answer.status != 200; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            answer = list();
        }
        EXPECT_EQ(answer.status, 200) << outage;
        EXPECT_EQ(answer.body, before) << outage;
    }
    EXPECT_EQ(linesHolding(log, "out of reach"), 2u);
    EXPECT_EQ(linesHolding(log, "PostgreSQL is back"), 2u);
    // One line per event, each with the severity that journald reads, however many lines
    // libpq's message had and however often /healthz was asked.
    std::ifstream in(log);
    size_t lines = 0;
    for (std::string line; std::getline(in, line); ++lines)
        EXPECT_TRUE(line.size() > 3 && line[0] == '<' && line[1] >= '3' && line[1] <= '6' && line[2] == '>') << line;
    // Two outages with one line for the loss and one for the return make four, so nothing else may
    // be logged, at startup either.
    EXPECT_EQ(lines, 4u);
}

// A statement blocked by another session's lock: the server ends it, that request gets 503, and
// it is no outage.
TEST(PostgresOutage, ABlockedStatementGets503AloneAndIsNoOutage) {
    const auto bin = PostgresServer::binaries();
    if (!bin) GTEST_SKIP() << "no PostgreSQL server installed (Debian package postgresql); skipped";
    TempDir temp;
    PostgresServer postgres(*bin);
    const std::string database = postgres.createDatabase();
    const auto log = temp.path() / "service.log";
    ServiceProcess service(database, log);
    Wire wire(service.port());
    auto list = [&] { return wire.post("getraces.php", "CarType=5&CurrentTrack=1&NumLaps=10&Page=1"); };
    ASSERT_EQ(list().status, 200);

    // LOCK TABLE without a mode takes the strongest lock, which blocks plain reads too. The
    // session holds it for 3 seconds.
    std::thread locker([&] {
        const std::string lock = (*bin / "psql").string() + " -X -q \"" + database +
                                 "\" -c 'BEGIN; LOCK TABLE races; SELECT pg_sleep(3); COMMIT' >/dev/null 2>&1";
        std::system(lock.c_str());
    });
    // Gives psql time to connect and take the lock before the list is asked for.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto start = std::chrono::steady_clock::now();
    const WireAnswer blocked = list();
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(blocked.status, 503) << blocked.body;
    EXPECT_EQ(blocked.retryAfter, "2");
    // The lock has about 2.5 seconds left when the list is sent, so an answer within 2 means the
    // statement was ended, not that the lock was released.
    EXPECT_LT(waited, std::chrono::seconds(2));
    // Once psql has exited its lock is gone, so the next list must succeed.
    locker.join();
    EXPECT_EQ(list().status, 200);
    EXPECT_EQ(linesHolding(log, "out of reach"), 0u);
}

}  // namespace
