#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// The built ct2-service program running as a child process on a free port of 127.0.0.1, stopped
// with SIGTERM (then SIGKILL) when the object goes away. Its stderr goes to `errorLog`.
class ServiceProcess {
public:
    ServiceProcess(const std::string& database, const std::filesystem::path& errorLog,
                   std::vector<std::string> extraArguments = {})
        : ServiceProcess(withArguments({std::string(CT2_BIN_DIR) + "/ct2-service", "--listen", "127.0.0.1:0", "--db", database},
                                       extraArguments),
                         errorLog) {}

    // Any other service program (`arguments` starting with its path) that prints the same line
    // with its port once it takes connections.
    ServiceProcess(std::vector<std::string> arguments, const std::filesystem::path& errorLog) {
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe failed");
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ == 0) {
            // Ends with the test, even one that crashed.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(1);
            dup2(out[1], STDOUT_FILENO);
            const int err = open(errorLog.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (err >= 0) dup2(err, STDERR_FILENO);
            close(out[0]);
            std::vector<char*> argv;
            for (auto& argument : arguments) argv.push_back(argument.data());
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        port_ = readPort(out[0]);
        close(out[0]);
        if (port_ <= 0) {
            stop();
            throw std::runtime_error("ct2-service did not start; see " + errorLog.string());
        }
    }
    ~ServiceProcess() { stop(); }
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // True while the program has not ended.
    bool running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }
    pid_t pid() const { return pid_; }

    // Sends `signal` and waits up to `wait` for the program to end. Its wait status, or -1 when it
    // was still running (it is then killed).
    int signalAndWait(int signal, std::chrono::milliseconds wait) {
        if (pid_ <= 0) return -1;
        kill(pid_, signal);
        const auto deadline = std::chrono::steady_clock::now() + wait;
        int status = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        stop();
        return -1;
    }

private:
    static std::vector<std::string> withArguments(std::vector<std::string> arguments, const std::vector<std::string>& more) {
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    }

    // The port from the line "ct2-service listening on http://127.0.0.1:PORT".
    static int readPort(int fd) {
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd ready{fd, POLLIN, 0};
            // Waits in steps of 200 ms, so the deadline is looked at again even while nothing
            // arrives.
            if (::poll(&ready, 1, 200) <= 0) continue;
            char buffer[256];
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got <= 0) break;
            line.append(buffer, static_cast<size_t>(got));
        }
        // The last colon, since "http:" holds one too.
        const size_t colon = line.rfind(':');
        if (line.find("listening on") == std::string::npos || colon == std::string::npos) return -1;
        return std::atoi(line.c_str() + colon + 1);
    }

    void stop() {
        // Besides making a second call harmless, this keeps -1 from kill, which would signal every
        // process it may.
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        // 100 tries of 50 ms give the service about five seconds to end by itself.
        for (int tries = 0; tries < 100; ++tries) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    pid_t pid_ = -1;
    int port_ = -1;
};
