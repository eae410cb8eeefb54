#include "service/service_options.h"

#include "service/request_fields.h"

namespace service {

namespace {

int wholeOption(const std::string& option, const std::string& text, int low, int high) {
    int64_t value = 0;
    if (!parseWhole(text, low, high, value))
        throw UsageError(option + " needs a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    return static_cast<int>(value);
}

// HOST:PORT, with an IPv6 host in brackets: [::1]:8642.
void parseListen(const std::string& text, ServiceOptions& options) {
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) throw UsageError("--listen needs HOST:PORT");
    std::string host = text.substr(0, colon);
    if (host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (host.empty()) throw UsageError("--listen needs HOST:PORT");
    options.host = host;
    options.port = wholeOption("--listen", text.substr(colon + 1), 0, 65535);
}

}  // namespace

ServiceOptions parseServiceOptions(const std::vector<std::string>& arguments) {
    ServiceOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--help" || option == "-h") {
            options.help = true;
            continue;
        }
        if (option == "--version") {
            options.version = true;
            continue;
        }
        if (i + 1 == arguments.size()) throw UsageError("unknown option or missing value: " + option);
        const std::string& value = arguments[++i];
        if (option == "--listen")
            parseListen(value, options);
        else if (option == "--db")
            options.database = value;
        else if (option == "--more-games")
            options.moreGames = value;
        else if (option == "--threads")
            options.threads = wholeOption(option, value, 1, 4096);
        else if (option == "--db-connections")
            options.connections = wholeOption(option, value, 1, 1024);
        else
            throw UsageError("unknown option: " + option);
    }
    return options;
}

std::string serviceUsage() {
    return R"(Usage: ct2-service [options]

The race service of Cindertrack 2: player accounts, published races and their recordings, under
/cindertrack2/ (signup.php, updatename.php, getraces.php, searchraces.php, download.php, create.php),
and the more-games list (/moregames/list) with its icons (/moregames/icons/NAME.png). For
operators: /healthz (200 while the storage answers, 503 when it does not) and /metrics
(Prometheus text format).

Options:
  --listen HOST:PORT      address to listen on (default 127.0.0.1:8642; port 0 = any free port;
                          IPv6 as [::1]:8642). The address is printed once listening.
  --db ADDRESS            storage (default sqlite:ct2-service.db):
                            sqlite:PATH             one SQLite file, WAL mode, one service process
                            postgresql://USER@HOST/DB?...  PostgreSQL, shared by several processes
  --more-games DIR        serve the more-games list from DIR/games.txt and its icons from DIR
  --threads N             connections served at once (default 64)
  --db-connections N      database connections kept open (default: one per thread on SQLite,
                          16 on PostgreSQL, where all processes together must stay below the
                          server's max_connections)
  --help                  this text
  --version               print the version and exit

SIGINT or SIGTERM stops the service.
)";
}

}  // namespace service
