#pragma once
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

// A private PostgreSQL server for one test program: a fresh cluster in a temporary folder,
// reachable only through a unix socket in that folder, removed again with the object. The server
// is a child process that dies with the test, even one that crashed. PostgreSQL refuses to run as
// root, so as root the cluster belongs to and runs as the unprivileged user "nobody".
class PostgresServer {
public:
    // The folder of initdb and postgres, when a PostgreSQL server is installed.
    static std::optional<std::filesystem::path> binaries() {
        const std::filesystem::path root = "/usr/lib/postgresql";
        std::error_code ignored;
        if (!std::filesystem::is_directory(root, ignored)) return std::nullopt;
        for (const auto& version : std::filesystem::directory_iterator(root, ignored))
            if (std::filesystem::exists(version.path() / "bin" / "initdb") && std::filesystem::exists(version.path() / "bin" / "postgres"))
                return version.path() / "bin";
        return std::nullopt;
    }

    explicit PostgresServer(const std::filesystem::path& bin) : bin_(bin) {
        char folder[] = "/tmp/ct2-pg-XXXXXX";
        if (!mkdtemp(folder)) throw std::runtime_error("cannot make a temporary folder");
        folder_ = folder;
        std::string asUser;
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            if (!nobody) throw std::runtime_error("no user nobody to run PostgreSQL as");
            uid_ = nobody->pw_uid;
            gid_ = nobody->pw_gid;
            if (chown(folder, uid_, gid_) != 0) throw std::runtime_error("cannot hand the folder to nobody");
            asUser = "runuser -u nobody -- ";
        }
        run(asUser + (bin_ / "initdb").string() + " -D " + data() + " -U ct2 -A trust -E UTF8 --no-sync");
        startAndWait();
    }

    ~PostgresServer() {
        stop();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // The address of a database, as ct2-service --db takes it.
    std::string url(const std::string& database) const {
        return "postgresql://ct2@/" + database + "?host=" + folder_.string() + "&port=" + std::to_string(kPort);
    }

    // Stops the server at once, as an operator's fast shutdown does: sessions end, the socket goes.
    void shutDown() {
        if (pid_ <= 0) return;
        kill(pid_, SIGINT);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    // Starts it again on the same data after shutDown().
    void startAgain() { startAndWait(); }

    // Stops every process of the server where it stands, as a hung machine would: connections stay
    // open and nothing answers, until thaw().
    void freeze() { signalAll(SIGSTOP); }
    void thaw() { signalAll(SIGCONT); }

    // Ends the server at once, as a crash would; its clients' connections break.
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGQUIT);  // immediate shutdown: the data is thrown away anyway
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    // A new empty database.
    std::string createDatabase() {
        const std::string name = "races_" + std::to_string(++databases_);
        run(psql("postgres") + " -c 'CREATE DATABASE " + name + "'");
        return url(name);
    }

private:
    static constexpr int kPort = 5432;  // only names the socket file inside the private folder

    std::string data() const { return (folder_ / "data").string(); }
    std::string psql(const std::string& database) const {
        return (bin_ / "psql").string() + " -X -q \"" + url(database) + "\"";
    }
    bool ready() const {
        return std::system((psql("postgres") + " -c 'SELECT 1' >/dev/null 2>&1").c_str()) == 0;
    }

    void startAndWait() {
        start();
        for (int tries = 0; !ready(); ++tries) {
            if (tries == 300 || waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                throw std::runtime_error("PostgreSQL did not start; see " + (folder_ / "server.log").string());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    // The server and every process it started.
    void signalAll(int signal) const {
        if (pid_ <= 0) return;
        kill(pid_, signal);
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
            std::ifstream stat(entry.path() / "stat");
            std::string line;
            if (!std::getline(stat, line)) continue;
            // "pid (name) state ppid ...": the name may hold spaces, so read after its last ")".
            std::istringstream rest(line.substr(line.rfind(')') + 1));
            std::string state;
            pid_t parent = 0;
            if (rest >> state >> parent && parent == pid_) kill(std::stoi(entry.path().filename().string()), signal);
        }
    }

    void start() {
        const std::string postgres = (bin_ / "postgres").string(), log = (folder_ / "server.log").string();
        const std::string socketFolder = folder_.string(), dataFolder = data(), port = std::to_string(kPort);
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ != 0) return;
        if (uid_ != 0 && (setgroups(0, nullptr) != 0 || setgid(gid_) != 0 || setuid(uid_) != 0)) _exit(126);
        prctl(PR_SET_PDEATHSIG, SIGQUIT);  // after setuid, which would clear it
        if (getppid() != parent) _exit(1);
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        execl(postgres.c_str(), postgres.c_str(), "-D", dataFolder.c_str(), "-k", socketFolder.c_str(), "-c",
              "listen_addresses=", "-p", port.c_str(), "-F", nullptr);
        _exit(127);
    }

    void run(const std::string& command) const {
        const std::string log = (folder_ / "command.log").string();
        if (std::system((command + " >>" + log + " 2>&1").c_str()) != 0) {
            std::ifstream in(log);
            std::ostringstream text;
            text << in.rdbuf();
            throw std::runtime_error("failed: " + command + "\n" + text.str());
        }
    }

    std::filesystem::path bin_;
    std::filesystem::path folder_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    pid_t pid_ = -1;
    int databases_ = 0;
};
