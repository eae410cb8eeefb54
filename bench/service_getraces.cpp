// Load test of the race service's busiest endpoint: getraces.php requests per second and latency
// with many concurrent clients, each on its own kept-alive connection, against a ct2-service on
// SQLite started for the run (or an already running one given with --service URL).
//
//   service_getraces [--clients 64] [--seconds 5] [--races 200000] [--service http://127.0.0.1:8642]
//
// The races go straight into the service's SQLite file, with race times between 60 and 300 seconds;
// a service given with --service is measured on the races it holds. bench/load/run.sh measures
// every endpoint on far larger tables, before and after a change. Traffic goes to 127.0.0.1 only; the run stops by itself after the given time.
#include <curl/curl.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "cli/option_parser.h"


namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    int clients = 64;
    int seconds = 5;
    int races = 200000;
    std::string service;  // empty: start one
    bool version = false;
};

Options parse(int argc, char** argv) {
    Options options;
    auto number = [](int& field, const char* option, int low, int high) {
        return [&field, option, low, high](const std::string& v) {
            field = static_cast<int>(cli::wholeNumber(option, v, low, high));
        };
    };
    cli::OptionParser parser;
    parser.flag("--version", [&] { options.version = true; })
        .value("--clients", number(options.clients, "--clients", 1, 1024))
        .value("--seconds", number(options.seconds, "--seconds", 1, 60))
        .value("--races", number(options.races, "--races", 1, 2'000'000))
        .value("--service", [&](const std::string& v) { options.service = v; });
    parser.parse(std::vector<std::string>(argv + 1, argv + argc));
    return options;
}

size_t collect(char* data, size_t size, size_t count, void* into) {
    static_cast<std::string*>(into)->append(data, size * count);
    return size * count;
}

size_t collectToken(char* data, size_t size, size_t count, void* into) {
    const std::string line(data, size * count);
    if (line.rfind("X-Account-Token: ", 0) == 0) *static_cast<std::string*>(into) = line.substr(17, 64);
    return size * count;
}

// One client with one connection, reused for every request.
class Connection {
public:
    Connection() : easy_(curl_easy_init()) {
        curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy_, CURLOPT_TCP_NODELAY, 1L);
        curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, 10000L);
        curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &collect);
        curl_easy_setopt(easy_, CURLOPT_WRITEDATA, &body_);
    }
    ~Connection() { curl_easy_cleanup(easy_); }
    // POSTs and returns the status (0 without an answer); the body lands in body().
    long post(const std::string& url, const std::string& form, const std::string& token = "", std::string* tokenOut = nullptr) {
        body_.clear();
        curl_slist* headers = curl_slist_append(nullptr, "Expect:");
        if (!token.empty()) headers = curl_slist_append(headers, ("X-Account-Token: " + token).c_str());
        curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, form.c_str());
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE, static_cast<long>(form.size()));
        curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, tokenOut ? &collectToken : nullptr);
        curl_easy_setopt(easy_, CURLOPT_HEADERDATA, tokenOut);
        long status = 0;
        if (curl_easy_perform(easy_) == CURLE_OK) curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, nullptr);
        curl_slist_free_all(headers);
        return status;
    }
    const std::string& body() const { return body_; }

private:
    CURL* easy_;
    std::string body_;
};

// ct2-service on a fresh SQLite file, as a child process.
class Service {
public:
    explicit Service(const std::filesystem::path& folder) {
        const auto program = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "ct2-service";
        const std::string db = "sqlite:" + (folder / "bench.db").string();
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe failed");
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives the load test
            if (getppid() != parent) _exit(1);
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            execl(program.c_str(), program.c_str(), "--listen", "127.0.0.1:0", "--db", db.c_str(), nullptr);
            _exit(127);
        }
        close(out[1]);
        std::string line;
        char buffer[256];
        pollfd ready{out[0], POLLIN, 0};
        while (line.find('\n') == std::string::npos && ::poll(&ready, 1, 10000) > 0) {
            const ssize_t got = read(out[0], buffer, sizeof buffer);
            if (got <= 0) break;
            line.append(buffer, static_cast<size_t>(got));
        }
        close(out[0]);
        const size_t at = line.find("http://");
        if (at == std::string::npos) throw std::runtime_error("ct2-service did not start (" + program.string() + ")");
        url_ = line.substr(at, line.find('\n') - at);
    }
    ~Service() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    const std::string& url() const { return url_; }

private:
    pid_t pid_ = -1;
    std::string url_;
};

// One player's races on track 3, written straight into the service's SQLite file (the service's
// own triggers keep the counts): publishing them through create.php would need a real run for each,
// and the lists never read the recordings.
void seed(const std::string& base, const std::filesystem::path& database, int races) {
    Connection connection;
    std::string token;
    if (connection.post(base + "/cindertrack2/signup.php", "userid=0&game=User", "", &token) != 200)
        throw std::runtime_error("sign-up failed: " + connection.body());
    const std::string userId = std::to_string(std::stoll(connection.body()));
    sqlite3* db = nullptr;
    if (sqlite3_open(database.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot open " + database.string());
    sqlite3_busy_timeout(db, 10000);
    // Race times from 60 to 300 seconds, as the game publishes them.
    const std::string sql = "BEGIN;"
                            "INSERT INTO races (account_id, track, num_laps, kart, timer, start_side, car_type, car_number, created, seconds)"
                            " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(races) + ")"
                            " SELECT " + userId + ", 3, 10, 1 + i % 12, printf('%.2f', 60 + (i * 37 % 24000) / 100.0), 2,"
                            " 1 + i % 4, 7, 0, 60 + (i * 37 % 24000) / 100.0 FROM n;"
                            "INSERT INTO recordings (race_id, data) SELECT id, X'312c322c2f' FROM races;"
                            "COMMIT;";
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string why = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error("seeding failed: " + why);
}

struct ClientResult {
    std::vector<double> latenciesMs;
    long errors = 0;
};

void runClient(const std::string& url, int pages, int offset, const std::atomic<bool>& measuring,
               const std::atomic<bool>& stop, ClientResult& result) {
    Connection connection;
    constexpr long kMaxRequests = 5'000'000;
    for (long n = 0; !stop.load(std::memory_order_relaxed) && n < kMaxRequests; ++n) {
        const std::string form = "CarType=5&CurrentTrack=3&NumLaps=10&Page=" + std::to_string((n + offset) % pages + 1);
        const auto start = Clock::now();
        const long status = connection.post(url, form);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!measuring.load(std::memory_order_relaxed)) continue;
        if (status != 200 || connection.body() == "NAN") ++result.errors;
        result.latenciesMs.push_back(ms);
    }
}

double percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    return sorted[std::min(sorted.size() - 1, static_cast<size_t>(p / 100.0 * static_cast<double>(sorted.size())))];
}

// A folder of its own under /tmp, removed with everything in it however the run ends.
class TempFolder {
public:
    TempFolder() {
        char name[] = "/tmp/ct2-bench-XXXXXX";
        if (!mkdtemp(name)) throw std::runtime_error("no temporary folder");
        path_ = name;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace

int main(int argc, char** argv) {
    try {
        const Options options = parse(argc, argv);
        if (options.version) {
            std::printf("service_getraces %s\n", CT2_VERSION);
            return 0;
        }
        curl_global_init(CURL_GLOBAL_DEFAULT);
        const TempFolder folder;
        std::unique_ptr<Service> service;
        std::string base = options.service;
        if (base.empty()) {
            service = std::make_unique<Service>(folder.path());
            base = service->url();
        }
        if (service) seed(base, folder.path() / "bench.db", options.races);

        const int pages = (options.races + 4) / 5;
        std::atomic<bool> measuring{false}, stop{false};
        std::vector<ClientResult> results(static_cast<size_t>(options.clients));
        std::vector<std::thread> clients;
        for (int i = 0; i < options.clients; ++i)
            clients.emplace_back(runClient, base + "/cindertrack2/getraces.php", pages, i, std::cref(measuring),
                                 std::cref(stop), std::ref(results[static_cast<size_t>(i)]));
        std::this_thread::sleep_for(std::chrono::seconds(1));  // connections open, caches warm
        measuring = true;
        const auto start = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(options.seconds));
        measuring = false;
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        stop = true;
        for (auto& client : clients) client.join();

        std::vector<double> all;
        long errors = 0;
        for (const auto& result : results) {
            all.insert(all.end(), result.latenciesMs.begin(), result.latenciesMs.end());
            errors += result.errors;
        }
        std::sort(all.begin(), all.end());
        std::printf("getraces.php on %s, %d clients, %d races, %.1f s measured\n", service ? "SQLite" : base.c_str(),
                    options.clients, options.races, elapsed);
        std::printf("requests %zu  errors %ld  requests/s %.0f\n", all.size(), errors, static_cast<double>(all.size()) / elapsed);
        std::printf("latency ms  p50 %.2f  p90 %.2f  p99 %.2f  max %.2f\n", percentile(all, 50), percentile(all, 90),
                    percentile(all, 99), all.empty() ? 0.0 : all.back());
        service.reset();  // before its folder goes
        return errors == 0 ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "service_getraces: %s\n", error.what());
        return 1;
    }
}
