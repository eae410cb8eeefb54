/*
 * Turns the command line into a ServiceOptions and holds the help text that describes it. Each
 * option is registered with a handler that checks its value and writes it straight into the
 * result; a bad value throws UsageError at once, so no half-checked options are returned. Rules
 * that join two options are tested after the whole line is read. The checks look at the form of a
 * value only: nothing is opened, bound or looked up here.
 */
#include "service/service_options.h"

#include "cli/option_parser.h"
#include "service/request_fields.h"
#include "service/trusted_proxies.h"

namespace service {

namespace {

// Reads a whole number in [low, high] or throws a UsageError that names the option and the range.
int wholeOption(const std::string& option, const std::string& text, int low, int high) {
    int64_t value = 0;
    if (!parseWhole(text, low, high, value))
        throw UsageError(option + " needs a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    // The value lies between two ints, so the cast loses nothing.
    return static_cast<int>(value);
}

// HOST:PORT, with an IPv6 host in brackets: [::1]:8642.
void parseListen(const std::string& text, ServiceOptions& options) {
    // The last colon separates the port, because an IPv6 host has colons of its own. In
    // "[::1]:8642" that is the one at index 5: the host part is "[::1]" and the port text "8642".
    const size_t colon = text.rfind(':');
    // A colon at index 0 means there is no host. Refusing it here also keeps front() and back()
    // below from being called on an empty string.
    if (colon == std::string::npos || colon == 0) throw UsageError("--listen needs HOST:PORT");
    std::string host = text.substr(0, colon);
    // The brackets only mark where the host ends, so they are not kept: "[::1]" becomes "::1".
    if (host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    // Tested again because "[]:8642" becomes empty only once its brackets are gone.
    if (host.empty()) throw UsageError("--listen needs HOST:PORT");
    options.host = host;
    // Port 0 is accepted and asks for any free port. An empty port text, as in "localhost:", goes
    // through the same number check as any other.
    options.port = wholeOption("--listen", text.substr(colon + 1), 0, 65535);
}

// The address players reach the service at: http(s)://HOST[:PORT][/PATH], kept without a final "/".
std::string checkedPublicUrl(std::string url) {
    const bool schemeKnown = url.starts_with("http://") || url.starts_with("https://");
    // Without "://" the find gives npos, and adding 3 wraps round to 2. That number is never
    // relied on: the unknown scheme already decides the test below.
    const size_t hostStart = url.find("://") + 3;
    if (!schemeKnown || url.size() == hostStart || url.find_first_of(" \t\r\n\"<>") != std::string::npos)
        throw UsageError("--public-url needs an address like https://races.example.com");
    while (url.ends_with('/')) url.pop_back();
    // Final slashes are gone by now, however many there were, so a path starting with "/" can be
    // appended without doubling it.
    return url;
}

// sqlite:PATH or postgresql://..., checked here so that a mistyped one is a usage error.
std::string checkedDatabase(const std::string& address) {
    // Only the prefix is looked at; a wrong path or an unreachable server shows up when the
    // storage is opened. The address is passed on whole, prefix included, since openRaceStore
    // chooses the storage by it.
    if (address.starts_with("sqlite:") || address.starts_with("postgresql://") || address.starts_with("postgres://"))
        return address;
    throw UsageError("--db needs sqlite:PATH or postgresql://..., not '" + address + "'");
}

// One address or several separated by commas; the option may be repeated.
void addTrustedProxies(const std::string& text, std::vector<std::string>& proxies) {
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        // After the last comma `comma` is npos, so the length is huge and substr stops at the end
        // of the text. With a comma at index 8, the first piece is characters 0 to 7 and the next
        // starts at 9.
        const std::string address = text.substr(start, comma - start);
        if (!parseAddress(address)) throw UsageError("--trust-proxy needs IP addresses, not '" + address + "'");
        // Appended, not assigned, so that a repeated option adds to the addresses given before.
        proxies.push_back(address);
        if (comma == std::string::npos) return;
        start = comma + 1;
    }
}

// A page's origin as browsers send it: scheme, host and port, nothing after.
std::string checkedOrigin(const std::string& origin) {
    const bool schemeKnown = origin.starts_with("http://") || origin.starts_with("https://");
    const size_t hostStart = origin.find("://") + 3;
    // The search for forbidden characters starts at the host because the scheme itself contains
    // slashes. A slash after the host is refused, even a single final one: browsers send an origin
    // without it, so such an entry could not equal what they send.
    if (!schemeKnown || origin.size() == hostStart || origin.find_first_of("/ \t\r\n\"<>", hostStart) != std::string::npos)
        throw UsageError("--allow-origin needs an origin like https://play.example.com");
    return origin;
}

}  // namespace

// Fields whose option is not given keep the defaults of ServiceOptions. The handlers hold
// references to the local `options`, so the parsing has to finish before it is returned, and the
// parser must not outlive this call.
ServiceOptions parseServiceOptions(const std::vector<std::string>& arguments) {
    ServiceOptions options;
    // Makes the handler for a number option. The field is a template parameter because some fields
    // are int and the limits are int64_t; it is captured by reference, so the handler writes into
    // `options` itself. The option's name is kept as a bare pointer, so pass a string literal.
    auto whole = [](auto& field, const char* option, int low, int high) {
        return [&field, option, low, high](const std::string& v) { field = wholeOption(option, v, low, high); };
    };
    auto& limits = options.limits;
    cli::OptionParser parser;
    // The origins and proxies collect in lists, while the other values are assigned, so a handler
    // run again replaces what it wrote before. A lower bound of 0 is given where 0 has a meaning
    // of its own, such as no limit or no wait; elsewhere the least value is 1, or 100 milliseconds
    // for the timeouts. The upper bounds must fit in an int, since the numbers pass through
    // wholeOption: the largest, 2'000'000'000, is still below 2147483647.
    parser.flag("--help", [&] { options.help = true; })
        .flag("-h", [&] { options.help = true; })
        .flag("--version", [&] { options.version = true; })
        .flag("--allow-tokenless", [&] { options.allowTokenless = true; })
        .flag("--check-races", [&] { options.checkRaces = true; })
        .flag("--delete-refused", [&] { options.deleteRefused = true; })
        .value("--listen", [&](const std::string& v) { parseListen(v, options); })
        .value("--db", [&](const std::string& v) { options.database = checkedDatabase(v); })
        .value("--more-games", [&](const std::string& v) { options.moreGames = v; })
        .value("--public-url", [&](const std::string& v) { options.publicUrl = checkedPublicUrl(v); })
        .value("--web", [&](const std::string& v) { options.webFolder = v; })
        .value("--allow-origin", [&](const std::string& v) { options.allowedOrigins.push_back(checkedOrigin(v)); })
        .value("--trust-proxy", [&](const std::string& v) { addTrustedProxies(v, options.trustedProxies); })
        .value("--max-connections", whole(options.maxConnections, "--max-connections", 1, 1'000'000))
        .value("--max-connections-per-address",
               whole(options.maxConnectionsPerAddress, "--max-connections-per-address", 0, 1'000'000))
        .value("--head-timeout", whole(options.headTimeoutMs, "--head-timeout", 100, 600'000))
        .value("--idle-timeout", whole(options.idleTimeoutMs, "--idle-timeout", 100, 3'600'000))
        .value("--drain-seconds", whole(options.drainSeconds, "--drain-seconds", 0, 3600))
        .value("--signups-per-hour", whole(limits.signupsPerAddressPerHour, "--signups-per-hour", 0, 1'000'000'000))
        .value("--creates-per-hour", whole(limits.createsPerAccountPerHour, "--creates-per-hour", 0, 1'000'000'000))
        .value("--creates-per-address-per-hour",
               whole(limits.createsPerAddressPerHour, "--creates-per-address-per-hour", 0, 1'000'000'000))
        .value("--deep-pages-per-minute",
               whole(limits.deepPagesPerAddressPerMinute, "--deep-pages-per-minute", 0, 1'000'000'000))
        .value("--recording-bytes-per-day",
               whole(limits.recordingBytesPerAccountPerDay, "--recording-bytes-per-day", 0, 2'000'000'000))
        .value("--threads", whole(options.threads, "--threads", 1, 4096))
        .value("--db-connections", whole(options.connections, "--db-connections", 1, 1024));
    parser.parse(arguments);
    // Tested after the parsing because the two options may come in either order. It applies even
    // when --help or --version is on the same line.
    if (options.deleteRefused && !options.checkRaces) throw UsageError("--delete-refused needs --check-races");
    return options;
}

// The text is written by hand, so nothing ties it to the code: an option added to the parser, or a
// default changed in the settings, has to be changed here as well. The recording limit of 16777216
// is the 16 * 1024 * 1024 of RateLimitSettings, the 20 seconds for a body are the bodyTimeout of
// ServerSettings, and the page 200 also stands in the message of takeDeepPage.
std::string serviceUsage() {
    // A raw string: line breaks and indentation are printed as they stand, and a closing
    // parenthesis directly followed by a double quote would end it early. The text starts right
    // after the opening parenthesis, so the output has no blank first line.
    return R"(Usage: ct2-service [options]

The race service of Cindertrack 2: player accounts, published races and their recordings, under
/cindertrack2/ (signup.php, updatename.php, getraces.php, searchraces.php, download.php, create.php),
and the more-games list (/moregames/list) with its icons (/moregames/icons/NAME.png). For
operators: /healthz (200 while the storage answers, 503 when it does not) and /metrics
(Prometheus text format).

Options:
  --listen HOST:PORT      address to listen on (default 127.0.0.1:8642; port 0 = any free port;
                          IPv6 as [::1]:8642; a host name listens on its first IPv4 address). The
                          address is printed once listening.
  --db ADDRESS            storage (default sqlite:ct2-service.db):
                            sqlite:PATH             one SQLite file, WAL mode, one service process
                            postgresql://USER@HOST/DB?...  PostgreSQL, shared by several processes
  --more-games DIR        serve the more-games list from DIR/games.txt and its icons from DIR
  --public-url URL        the address players reach the service at, for the icon addresses of
                          the more-games list (default: http:// and the --listen address); set it
                          when the service sits behind a proxy or listens on all addresses
  --trust-proxy ADDRESS[,ADDRESS...]
                          the reverse proxies in front of the service (IP addresses; may be
                          repeated): for requests from them, the client address that the limits
                          count is the one the proxy names in X-Forwarded-For (or Forwarded)
  --web DIR               serve the game's web build (scripts/build-web.sh) from DIR at /play/
  --allow-origin ORIGIN   let pages from ORIGIN (https://host[:port]) call the service from
                          their browsers, account token included; may be given more than once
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
  --drain-seconds N       on SIGINT or SIGTERM, wait up to N seconds (default 10) for the requests
                          in flight to be answered before closing what is still open
  --db-connections N      database connections kept open (default: one per thread on SQLite,
                          16 on PostgreSQL, where all processes together must stay below the
                          server's max_connections)

Limits (0 switches one off; over a limit a request is answered 429 with Retry-After and nothing
is stored; each service process counts for itself, so with N processes give each 1/N):
  --signups-per-hour N    sign-ups from one client address per hour (default 30)
  --creates-per-hour N    races published by one account per hour, refused recordings
                          included (default 60)
  --creates-per-address-per-hour N
                          races published from one client address per hour, refused
                          recordings included (default 240)
  --recording-bytes-per-day N
                          bytes of recordings one account publishes per day (default 16777216)
  --deep-pages-per-minute N
                          fastest-first pages from page 200 on asked from one client address per
                          minute (default 0: no limit, deep pages cost what page 1 costs);
                          newest-first pages are never limited

  --allow-tokenless       INSECURE: sign-ups that do not ask for an account token get accounts
                          without one, and renames and published races without a token are
                          taken for those accounts (clients that know no tokens); anyone can
                          then act for them. Accounts with a token always need it.

  --check-races           do not serve: check the recording of every stored race as create.php
                          checks a new one, print a line for each refused race and a summary,
                          and exit (status 0 when every race is accepted, 1 when some are not,
                          2 when the storage cannot be opened, a missing SQLite file included)
  --delete-refused        with --check-races: remove the refused races and their recordings
  --help                  this text
  --version               print the version and exit

SIGINT or SIGTERM stops the service gracefully: it takes no new connections, closes idle ones,
answers every request it has already read and exits with status 0. SIGHUP is ignored: the log
goes to standard error, which needs no reopening.

Options take their value as --option VALUE or --option=VALUE.

Exit status: 0 when stopped by a signal (or, with --check-races, when every race is accepted),
1 when the service cannot run (storage, listening address) or --check-races refused races,
2 for a bad command line (with --check-races: also when the storage cannot be opened).
)";
}

}  // namespace service
