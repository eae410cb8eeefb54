#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "tests/app/temp_dir.h"
#include "tests/race/recorded_runs.h"
#include "tests/service/postgres_server.h"
#include "tests/service/service_process.h"
#include "tests/service/wire.h"

enum class Backend { Sqlite, Postgres };

// The name becomes part of the test's name, where googletest accepts only letters, digits and
// underscores.
inline std::string backendName(const testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

// Standard Base64, as the game sends a recording.
inline std::string encode(const std::string& bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t at = 0; at < bytes.size(); at += 3) {
        unsigned group = 0;
        const size_t count = std::min<size_t>(3, bytes.size() - at);
        // Missing bytes count as zero, and the cast keeps bytes from 0x80 up from being
        // sign-extended over the rest of the group.
        for (size_t i = 0; i < 3; ++i) group = group << 8 | (i < count ? static_cast<unsigned char>(bytes[at + i]) : 0u);
        // A group of count bytes needs count + 1 characters and is filled up with '='. For "M"
        // count is 1: the top six bits of 0x4D0000 give T, the next six give Q, and the result is
        // "TQ==".
        for (size_t i = 0; i < 4; ++i) text += i <= count ? kAlphabet[(group >> (18 - 6 * i)) & 0x3f] : '=';
    }
    return text;
}

// A create.php body as the game builds it for a real run of the track and class.
inline std::string createBodyFor(const std::string& userId, int track, int carType = 1) {
    const race::PublishableRun& run = race::publishableRun(track, carType);
    return "image_file=" + encode(run.recording) + "&image_filename=data.txt&game=Race&userid=" + userId +
           "&track=" + std::to_string(track) + "&numlaps=10&kart=12&timer=" + run.timer +
           "&startside=2&cartype=" + std::to_string(carType) + "&carnumber=7";
}

// A real ct2-service process on a fresh database of the backend under test.
class ServiceTest : public testing::TestWithParam<Backend> {
protected:
    struct Account {
        long long id = 0;
        std::string name, token;
    };

    // One PostgreSQL server serves every test of a test program; each test gets its own database.
    static std::unique_ptr<PostgresServer>& postgres() {
        static std::unique_ptr<PostgresServer> server;
        return server;
    }
    // Destroys the server after the suite's last test. A later suite would get a new one, as SetUp
    // starts a server whenever the pointer is empty.
    static void TearDownTestSuite() { postgres().reset(); }

    void SetUp() override {
        database_ = "sqlite:" + (temp_.path() / "races.db").string();
        if (GetParam() == Backend::Postgres) {
            const auto bin = PostgresServer::binaries();
            if (!bin) GTEST_SKIP() << "no PostgreSQL server installed (Debian package postgresql); skipped";
            if (!postgres()) postgres() = std::make_unique<PostgresServer>(*bin);
            database_ = postgres()->createDatabase();
        }
        service_ = std::make_unique<ServiceProcess>(database_, log(), serviceOptions());
        wire_ = std::make_unique<Wire>(service_->port());
    }

    void TearDown() override {
        // The log has to be read here, while temp_ still holds the folder.
        if (HasFailure()) {
            std::ifstream in(log());
            std::cerr << "ct2-service stderr:\n" << in.rdbuf() << '\n';
        }
    }

    std::filesystem::path log() const { return temp_.path() / "service.log"; }
    // Options of the service under test beyond its address and database.
    virtual std::vector<std::string> serviceOptions() const { return {}; }

    // As the game signs up: asking for an account token. Without, a service that allows
    // token-less clients gives an account without one.
    Account signup(bool wantsToken = true) {
        const WireAnswer answer = wire_->post("signup.php", "userid=0&game=User", wantsToken ? "new" : "");
        EXPECT_EQ(answer.status, 200) << answer.body;
        Account account;
        account.id = std::stoll(answer.body.substr(0, answer.body.find(',')));
        account.name = answer.body.substr(answer.body.find(',') + 1);
        account.token = answer.token;
        return account;
    }

    static std::string createBody(const Account& account, int track, int carType = 1) {
        return createBodyFor(std::to_string(account.id), track, carType);
    }

    long long publish(const Account& account, int track, int carType = 1) {
        const WireAnswer answer = wire_->post("create.php", createBody(account, track, carType), account.token);
        EXPECT_EQ(answer.status, 200) << answer.body;
        // An error text is no number and would make stoll throw, so a refused race gives 0 after
        // the failed expectation.
        return answer.status == 200 ? std::stoll(answer.body) : 0;
    }

    WireAnswer getRaces(int carType, int track, int page) {
        return wire_->post("getraces.php", "CarType=" + std::to_string(carType) + "&CurrentTrack=" +
                                               std::to_string(track) + "&NumLaps=10&Page=" + std::to_string(page));
    }

    // Declared first and so destroyed last: the service has stopped before its folder goes.
    TempDir temp_;
    std::string database_;
    std::unique_ptr<ServiceProcess> service_;
    std::unique_ptr<Wire> wire_;
};
