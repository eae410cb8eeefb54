// What operators see of a running ct2-service: /metrics counting what it answered, /healthz
// following the storage.
#include <gtest/gtest.h>

#include <regex>
#include <thread>
#include <vector>

#include "tests/app/temp_dir.h"
#include "tests/service/postgres_server.h"
#include "tests/service/service_process.h"
#include "tests/service/wire.h"

namespace {

// Runs ct2-service as a separate process on a throwaway database, sends it requests through Wire
// and judges it only by what comes back. One test sends a fixed number of good, refused and
// unknown requests from parallel clients, then compares the counters in the metrics text with
// those numbers. The other two take the storage away while the service runs, a deleted SQLite file
// or a stopped PostgreSQL server, and expect 503 from a process that stays alive. Counter values
// are exact because each test has a service of its own.
constexpr const char* kListBody = "CarType=5&CurrentTrack=3&NumLaps=10&Page=1";

// The value of one sample line of the Prometheus text, e.g. `ct2_open_connections`; -1 when absent.
double sample(const std::string& metrics, const std::string& nameAndLabels) {
    // The space added to the name makes the match end where the name and labels end, so a longer
    // name with the same beginning is not taken. The number is read from just behind that space.
    std::istringstream lines(metrics);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with(nameAndLabels + ' ')) return std::stod(line.substr(nameAndLabels.size() + 1));
    return -1;
}

TEST(ServiceOperations, MetricsCountABurstOfRequestsFromManyClients) {
    TempDir temp;
    ServiceProcess service("sqlite:" + (temp.path() / "races.db").string(), temp.path() / "service.log");
    // Expected counts: 8 clients send 25 lists and one refused request each, so getraces.php sees
    // 8 * 26 = 208 requests, 200 answered with 200 and 8 with 400. The 8 unknown paths count
    // elsewhere.
    constexpr int kClients = 8, kListsEach = 25;
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c] {
            Wire wire(service.port());
            for (int i = 0; i < kListsEach; ++i) wire.post("getraces.php", kListBody);
            wire.post("getraces.php", "CarType=9");            // refused: 400
            wire.get("/no/such/place/" + std::to_string(c));  // 404, counted as "other"
        });
    // The counters are read only after the join, when no client has a request under way.
    for (auto& client : clients) client.join();

    Wire wire(service.port());
    const WireAnswer answer = wire.get("/metrics");
    ASSERT_EQ(answer.status, 200);
    const std::string& metrics = answer.body;
    // The brace stays open so that status or le can be added as a further label before it is
    // closed.
    const std::string lists = "{endpoint=\"/cindertrack2/getraces.php\"";
    EXPECT_EQ(sample(metrics, "ct2_http_requests_total" + lists + "}"), kClients * (kListsEach + 1));
    EXPECT_EQ(sample(metrics, "ct2_http_responses_total" + lists + ",status=\"200\"}"), kClients * kListsEach);
    EXPECT_EQ(sample(metrics, "ct2_http_responses_total" + lists + ",status=\"400\"}"), kClients);
    EXPECT_EQ(sample(metrics, "ct2_http_responses_total{endpoint=\"other\",status=\"404\"}"), kClients);
    // The histogram's buckets only grow, and its last one and its count hold every request.
    double previous = 0;
    // Buckets are cumulative, each holding what the smaller bounds hold too. After the loop,
    // previous is the +Inf bucket, compared with 208 below. A missing bucket reads as -1 and fails
    // the comparison.
    for (const char* bound : {"0.001", "0.01", "0.1", "1", "2.5", "+Inf"}) {
        const double inBucket = sample(metrics, "ct2_http_request_duration_seconds_bucket" + lists + ",le=\"" + bound + "\"}");
        EXPECT_GE(inBucket, previous) << bound;
        previous = inBucket;
    }
    EXPECT_EQ(previous, kClients * (kListsEach + 1));
    EXPECT_EQ(sample(metrics, "ct2_http_request_duration_seconds_count" + lists + "}"), kClients * (kListsEach + 1));
    EXPECT_GT(sample(metrics, "ct2_http_request_duration_seconds_sum" + lists + "}"), 0);
    EXPECT_EQ(sample(metrics, "ct2_database_errors_total"), 0);
    EXPECT_GE(sample(metrics, "ct2_open_connections"), 1);  // this request's own
    // Every line is a comment or a sample of the text format.
    const std::regex line(R"((# (HELP|TYPE) .*)|([a-z_][a-z0-9_]*(\{[a-z]+="[^"]*"(,[a-z]+="[^"]*")*\})? -?[0-9.e+]+))");
    std::istringstream lines(metrics);
    for (std::string text; std::getline(lines, text);) EXPECT_TRUE(std::regex_match(text, line)) << text;
}

TEST(ServiceOperations, HealthTurns503WhenTheSqliteFileIsGone) {
    TempDir temp;
    const auto database = temp.path() / "races.db";
    ServiceProcess service("sqlite:" + database.string(), temp.path() / "service.log");
    Wire wire(service.port());
    EXPECT_EQ(wire.get("/healthz").status, 200);
    std::filesystem::remove(database);
    EXPECT_EQ(wire.get("/healthz").status, 503);
    EXPECT_GE(sample(wire.get("/metrics").body, "ct2_database_errors_total"), 1);
    EXPECT_TRUE(service.running());
}

TEST(ServiceOperations, HealthTurns503WhenPostgresStops) {
    const auto bin = PostgresServer::binaries();
    if (!bin) GTEST_SKIP() << "no PostgreSQL server installed (Debian package postgresql); skipped";
    TempDir temp;
    PostgresServer postgres(*bin);
    ServiceProcess service(postgres.createDatabase(), temp.path() / "service.log");
    Wire wire(service.port());
    EXPECT_EQ(wire.get("/healthz").status, 200);
    postgres.stop();
    EXPECT_EQ(wire.get("/healthz").status, 503);
    EXPECT_EQ(wire.post("getraces.php", kListBody).status, 503) << "out of reach: try again shortly";
    const std::string metrics = wire.get("/metrics").body;
    // The failed health check and the failed list are two errors at least; the check leaves room
    // for more.
    EXPECT_GE(sample(metrics, "ct2_database_errors_total"), 2);
    // Exactly one, since the first /healthz was answered with 200.
    EXPECT_EQ(sample(metrics, "ct2_http_responses_total{endpoint=\"/healthz\",status=\"503\"}"), 1);
    EXPECT_TRUE(service.running());
}

}  // namespace
