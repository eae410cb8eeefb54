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

// The address players reach the service at: http(s)://HOST[:PORT][/PATH], kept without a final "/".
std::string checkedPublicUrl(std::string url) {
    const bool schemeKnown = url.starts_with("http://") || url.starts_with("https://");
    const size_t hostStart = url.find("://") + 3;
    if (!schemeKnown || url.size() == hostStart || url.find_first_of(" \t\r\n\"<>") != std::string::npos)
        throw UsageError("--public-url needs an address like https://races.example.com");
    while (url.ends_with('/')) url.pop_back();
    return url;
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
        if (option == "--allow-tokenless") {
            options.allowTokenless = true;
            continue;
        }
        if (option == "--version") {
            options.version = true;
            continue;
        }
        if (option == "--check-races" || option == "--delete-refused") {
            (option == "--check-races" ? options.checkRaces : options.deleteRefused) = true;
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
        else if (option == "--public-url")
            options.publicUrl = checkedPublicUrl(value);
        else if (option == "--max-connections")
            options.maxConnections = wholeOption(option, value, 1, 1'000'000);
        else if (option == "--max-connections-per-address")
            options.maxConnectionsPerAddress = wholeOption(option, value, 0, 1'000'000);
        else if (option == "--head-timeout")
            options.headTimeoutMs = wholeOption(option, value, 100, 600'000);
        else if (option == "--idle-timeout")
            options.idleTimeoutMs = wholeOption(option, value, 100, 3'600'000);
        else if (option == "--signups-per-hour")
            options.limits.signupsPerAddressPerHour = wholeOption(option, value, 0, 1'000'000'000);
        else if (option == "--creates-per-hour")
            options.limits.createsPerAccountPerHour = wholeOption(option, value, 0, 1'000'000'000);
        else if (option == "--creates-per-address-per-hour")
            options.limits.createsPerAddressPerHour = wholeOption(option, value, 0, 1'000'000'000);
        else if (option == "--deep-pages-per-minute")
            options.limits.deepPagesPerAddressPerMinute = wholeOption(option, value, 0, 1'000'000'000);
        else if (option == "--recording-bytes-per-day")
            options.limits.recordingBytesPerAccountPerDay = wholeOption(option, value, 0, 2'000'000'000);
        else if (option == "--threads")
            options.threads = wholeOption(option, value, 1, 4096);
        else if (option == "--db-connections")
            options.connections = wholeOption(option, value, 1, 1024);
        else
            throw UsageError("unknown option: " + option);
    }
    if (options.deleteRefused && !options.checkRaces) throw UsageError("--delete-refused needs --check-races");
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
  --public-url URL        the address players reach the service at, for the icon addresses of
                          the more-games list (default: http:// and the --listen address); set it
                          when the service sits behind a proxy or listens on all addresses
  --threads N             worker threads that run requests against the storage (default 64);
                          connections themselves are served by one network thread per core
  --max-connections N     open connections at most (default 20000); more are closed at once
  --max-connections-per-address N
                          open connections from one client address at most (default 256; 0 = no
                          limit, for a service behind a proxy that connects from one address)
  --head-timeout MS       a request's head must arrive whole within MS milliseconds of its first
                          byte (default 5000), however slowly it trickles in; its body then has
                          20 seconds
  --idle-timeout MS       a kept-alive connection is closed after MS milliseconds without a
                          request (default 10000)
  --db-connections N      database connections kept open (default: one per thread on SQLite,
                          16 on PostgreSQL, where all processes together must stay below the
                          server's max_connections)

Limits (0 switches one off; over a limit a request is answered 429 with Retry-After and nothing
is stored; each service process counts for itself, so with N processes give each 1/N):
  --signups-per-hour N    sign-ups from one client address per hour (default 30)
  --creates-per-hour N    races published by one account per hour (default 60)
  --creates-per-address-per-hour N
                          races published from one client address per hour (default 240)
  --recording-bytes-per-day N
                          bytes of recordings one account publishes per day (default 16777216)
  --deep-pages-per-minute N
                          fastest-first pages from page 200 on asked from one client address per
                          minute (default 60); newest-first pages are never limited

  --allow-tokenless       INSECURE: take renames and published races that carry no account token
                          at all, from clients that know no tokens; anyone can then rename or
                          publish for any account. A wrong token is still refused.

  --check-races           do not serve: check the recording of every stored race as create.php
                          checks a new one, print a line for each refused race and a summary,
                          and exit (status 0 when every race is accepted, 1 when some are not)
  --delete-refused        with --check-races: remove the refused races and their recordings
  --help                  this text
  --version               print the version and exit

SIGINT or SIGTERM stops the service.
)";
}

}  // namespace service
