// Stopping the service with SIGTERM or SIGINT while clients are connected: what was asked is
// answered, idle connections are closed, nothing acknowledged is lost, and the exit is clean.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "tests/service/raw_socket.h"
#include "tests/service/service_fixture.h"

namespace {

using namespace std::chrono_literals;

// Room for a thousand connections at once in this test program.
void raiseOpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

std::string postHead(const std::string& endpoint, size_t length, const std::string& token) {
    return "POST /cindertrack2/" + endpoint + " HTTP/1.1\r\nHost: test\r\nContent-Type: application/x-www-form-urlencoded\r\n"
           "X-Account-Token: " + token + "\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n";
}

bool exitedCleanly(int status) { return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0; }

class GracefulStopTest : public ServiceTest {
protected:
    std::vector<std::string> serviceOptions() const override {
        return {"--max-connections-per-address", "0", "--drain-seconds", "10"};
    }
};

TEST_P(GracefulStopTest, IdleConnectionsAreClosedAndTheRequestInFlightIsAnswered) {
    raiseOpenFileLimit();
    const Account account = signup();
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        if (signal != SIGTERM) service_ = std::make_unique<ServiceProcess>(database_, log(), serviceOptions());
        std::vector<std::unique_ptr<RawSocket>> idle;
        for (int i = 0; i < 1000; ++i) idle.push_back(std::make_unique<RawSocket>(service_->port()));
        RawSocket keptAlive(service_->port());
        ASSERT_TRUE(keptAlive.send("GET /healthz HTTP/1.1\r\nHost: test\r\n\r\n"));
        EXPECT_EQ(keptAlive.answer().status, 200);
        // The head and half the body of a race are in when the stop comes; the rest follows.
        const std::string body = createBody(account, 4);
        RawSocket inFlight(service_->port());
        ASSERT_TRUE(inFlight.send(postHead("create.php", body.size(), account.token)));
        ASSERT_TRUE(inFlight.send(body.substr(0, body.size() / 2)));
        std::this_thread::sleep_for(200ms);

        kill(service_->pid(), signal);
        std::this_thread::sleep_for(200ms);
        ASSERT_TRUE(inFlight.send(body.substr(body.size() / 2)));
        const RawSocket::Answer answer = inFlight.answer();
        EXPECT_EQ(answer.status, 200) << answer.body;
        EXPECT_TRUE(keptAlive.closedWithin(5s));
        for (auto& connection : idle) EXPECT_TRUE(connection->closedWithin(5s));
        EXPECT_TRUE(exitedCleanly(service_->signalAndWait(0, 10s)));
    }
}

// Clients publish races as fast as they can while the service is stopped: every race it
// acknowledged is stored, and every client had a whole answer or a closed connection.
TEST_P(GracefulStopTest, AStopUnderLoadLosesNoAcknowledgedRace) {
    constexpr int kClients = 8;
    std::vector<Account> accounts;
    for (int i = 0; i < kClients; ++i) accounts.push_back(signup());
    std::mutex mutex;
    std::vector<long long> acknowledged;
    std::atomic<int> cutOff{0}, started{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i)
        clients.emplace_back([&, i] {
            const std::string body = createBody(accounts[i], 1 + i % 10);
            RawSocket socket(service_->port());
            for (int sent = 0; sent < 2000 && socket.send(postHead("create.php", body.size(), accounts[i].token) + body); ++sent) {
                const RawSocket::Answer answer = socket.answer();
                if (answer.status == -1) ++cutOff;
                if (answer.status == 200) {
                    std::lock_guard lock(mutex);
                    acknowledged.push_back(std::stoll(answer.body));
                }
                if (answer.status <= 0) break;
                if (sent == 0) ++started;
            }
        });
    while (started < kClients) std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(300ms);
    const int status = service_->signalAndWait(SIGTERM, 15s);
    for (auto& client : clients) client.join();
    EXPECT_TRUE(exitedCleanly(status)) << status;
    EXPECT_EQ(cutOff, 0);
    ASSERT_GT(acknowledged.size(), 0u);

    ServiceProcess again(database_, log());
    Wire wire(again.port());
    for (const long long race : acknowledged)
        EXPECT_EQ(wire.get("/cindertrack2/download.php?RaceID=" + std::to_string(race)).status, 200) << race;
}

// What is still open when the drain time is over is closed, and the exit is still clean.
TEST_P(GracefulStopTest, AClientThatNeverFinishesIsClosedAfterTheDrainTime) {
    service_.reset();
    service_ = std::make_unique<ServiceProcess>(database_, log(), std::vector<std::string>{"--drain-seconds", "1", "--head-timeout", "60000"});
    RawSocket slow(service_->port());
    ASSERT_TRUE(slow.send("POST /cindertrack2/signup.php HTTP/1.1\r\nHost: te"));
    std::this_thread::sleep_for(100ms);
    // Without the drain time it would wait for the head timeout of a minute.
    EXPECT_TRUE(exitedCleanly(service_->signalAndWait(SIGTERM, 10s)));
    EXPECT_TRUE(slow.closedWithin(1s));
}

TEST_P(GracefulStopTest, HangUpIsIgnored) {
    kill(service_->pid(), SIGHUP);
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(service_->running());
    EXPECT_EQ(wire_->get("/healthz").status, 200);
}

INSTANTIATE_TEST_SUITE_P(Backends, GracefulStopTest, testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

}  // namespace
