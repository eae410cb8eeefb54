// The SQLite file under a running service: a disk that stops taking writes, a file deleted under
// it, a second service on the same file, and the check of a file that is not there.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "tests/app/run_program.h"
#include "tests/service/service_fixture.h"

namespace {

using namespace std::chrono_literals;

// Runs ct2-service on a SQLite file, disturbs the storage from outside, and checks the HTTP
// answers against the service's log. The fixture puts its own service in place of the base
// fixture's, with the log going into a named pipe that a PipeLog thread collects. That keeps the
// log flowing while a file-size limit on the process stops its database writes. The service has to
// end before its PipeLog does, because the thread runs until the pipe reaches end of file.
const std::string kService = std::string(CT2_BIN_DIR) + "/ct2-service";

// What a program writes into a pipe, as journald would take it: a file-size limit on the writer
// does not touch it.
class PipeLog {
public:
    // Opening a FIFO for reading blocks until a writer opens it, and the service starts after this
    // constructor returns. The open therefore belongs on the thread; done here it would hang.
    explicit PipeLog(std::filesystem::path path) : path_(std::move(path)) {
        if (mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
        reader_ = std::thread([this] {
            const int fd = open(path_.c_str(), O_RDONLY);
            char buffer[4096];
            // read() gives 0 once the last writer has closed the pipe, which ends the thread. The
            // lock is taken after the blocking read, so text() need not wait for the next output.
            for (ssize_t got; fd >= 0 && (got = read(fd, buffer, sizeof buffer)) > 0;) {
                std::lock_guard lock(mutex_);
                text_.append(buffer, static_cast<size_t>(got));
            }
            if (fd >= 0) close(fd);
        });
    }
    ~PipeLog() { reader_.join(); }  // once the writer has ended
    const std::filesystem::path& path() const { return path_; }
    std::string text() {
        std::lock_guard lock(mutex_);
        return text_;
    }

private:
    std::filesystem::path path_;
    std::mutex mutex_;
    std::string text_;
    std::thread reader_;
};

class SqliteStorageTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // The first service must let go of the database before another starts on it, since a
        // second one on the same file is refused.
        service_.reset();
        pipeLog_ = std::make_unique<PipeLog>(temp_.path() / "service.pipe");
        service_ = std::make_unique<ServiceProcess>(database_, pipeLog_->path(), serviceOptions());
        wire_ = std::make_unique<Wire>(service_->port());
    }
    void TearDown() override {
        // Ending the service closes the writing end of the pipe; with the two resets swapped, the
        // join in ~PipeLog would wait for an end of file that does not come.
        service_.reset();
        if (HasFailure()) std::cerr << "ct2-service stderr:\n" << pipeLog_->text() << '\n';
        pipeLog_.reset();
    }
    std::vector<std::string> logLines() const {
        std::istringstream in(pipeLog_->text());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The service may write a line just after its answer, and the pipe is read by a thread of
    // its own: a line expected is waited for, within a few seconds.
    int linesWith(const std::string& text) const {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        int count = 0;
        do {
            // Each round counts the whole log afresh, a line once however often it holds the text.
            // A text that never appears costs the full five seconds and gives 0.
            count = 0;
            for (const auto& line : logLines()) count += line.find(text) != std::string::npos;
            if (count > 0) break;
            std::this_thread::sleep_for(50ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return count;
    }
    // Writes of the service past `bytes` into any file fail, as on a full disk.
    void limitFileSize(rlim_t bytes) {
        rlimit limit{};
        ASSERT_EQ(prlimit(service_->pid(), RLIMIT_FSIZE, nullptr, &limit), 0);
        // Just the soft limit moves, as raising a lowered hard limit again needs privileges.
        // RLIM_INFINITY thus becomes the hard limit. A write over the limit also raises SIGXFSZ,
        // which the service has to survive to answer at all.
        limit.rlim_cur = std::min(bytes, limit.rlim_max);
        ASSERT_EQ(prlimit(service_->pid(), RLIMIT_FSIZE, &limit, nullptr), 0);
    }
    bool healthyWithin(std::chrono::milliseconds wait) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < deadline) {
            if (wire_->get("/healthz").status == 200) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }
    std::unique_ptr<PipeLog> pipeLog_;
};

TEST_P(SqliteStorageTest, AFullDiskIsAnswered503UntilSpaceReturnsAndLosesNothingAcknowledged) {
    const Account account = signup();
    const long long before = publish(account, 2);
    limitFileSize(1);
    // Three rounds make six refused writes over almost two seconds, yet the log may hold a single
    // "out of reach" line: the change of state is logged, not each failure.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const WireAnswer race = wire_->post("create.php", createBody(account, 3), account.token);
        EXPECT_EQ(race.status, 503) << race.body;
        EXPECT_FALSE(race.retryAfter.empty());
        const WireAnswer newAccount = wire_->post("signup.php", "userid=0&game=User");
        EXPECT_EQ(newAccount.status, 503) << newAccount.body;
        EXPECT_FALSE(newAccount.retryAfter.empty());
        std::this_thread::sleep_for(600ms);
    }
    EXPECT_EQ(wire_->get("/healthz").status, 503);
    EXPECT_EQ(wire_->get("/cindertrack2/download.php?RaceID=" + std::to_string(before)).status, 200);

    limitFileSize(RLIM_INFINITY);
    EXPECT_TRUE(healthyWithin(5s));
    const long long after = publish(account, 3);
    EXPECT_GT(after, before);
    // Position 0 means that the list begins with the race published before the outage.
    EXPECT_EQ(getRaces(5, 2, 1).body.find(std::to_string(before) + ",2,"), 0u);
    EXPECT_EQ(linesWith("out of reach"), 1);
    EXPECT_EQ(linesWith("database is back"), 1);
    // Every line needs a one-character level and some text after it, as in "<6>text", the prefix
    // journald reads as a priority.
    for (const auto& line : logLines()) EXPECT_TRUE(line.size() > 3 && line[0] == '<' && line[2] == '>') << line;
}

TEST_P(SqliteStorageTest, ADeletedDatabaseFileTakesNoWrites) {
    const Account account = signup();
    // On Linux an open file outlives its name, so writes could go on succeeding into a file that
    // nobody can open again. The service has to notice this itself.
    std::filesystem::remove(temp_.path() / "races.db");
    const WireAnswer race = wire_->post("create.php", createBody(account, 3), account.token);
    EXPECT_EQ(race.status, 503) << race.body;
    EXPECT_FALSE(race.retryAfter.empty());
    const WireAnswer newAccount = wire_->post("signup.php", "userid=0&game=User");
    EXPECT_EQ(newAccount.status, 503) << newAccount.body;
    EXPECT_EQ(wire_->get("/healthz").status, 503);
    EXPECT_EQ(wire_->get("/healthz").status, 503);
    EXPECT_EQ(linesWith("is gone"), 1);
}

TEST_P(SqliteStorageTest, ASecondServiceOnTheSameFileIsRefused) {
    // Port 0 lets the system pick a free port, so the refusal comes from the database and not from
    // an address in use.
    const auto second = runCommand(kService + " --listen 127.0.0.1:0 --db " + database_);
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.err.find("another ct2-service is already serving"), std::string::npos) << second.err;
    EXPECT_EQ(wire_->get("/healthz").status, 200);
}

TEST(SqliteCheckRaces, AMissingDatabaseIsAnErrorAndIsNotMade) {
    TempDir temp;
    const auto missing = temp.path() / "mistyped.db";
    // SQLite's ordinary open creates a missing file, and a mistyped path would then pass as a
    // database without races.
    const auto check = runCommand(kService + " --check-races --db sqlite:" + missing.string());
    EXPECT_EQ(check.status, 2);
    EXPECT_NE(check.err.find("no database"), std::string::npos) << check.err;
    EXPECT_FALSE(std::filesystem::exists(missing));
}

INSTANTIATE_TEST_SUITE_P(Backends, SqliteStorageTest, testing::Values(Backend::Sqlite), backendName);

}  // namespace
