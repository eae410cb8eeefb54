/*
 * Runs the service from the command line to its exit status. Help, version and the check of stored
 * races each answer and return before any signal or limit is touched. Otherwise the store is
 * opened and claimed, wrapped so that its use is counted, and put behind endpoints, routes and
 * server in that order. The main thread then stays in the server's run until a detached thread
 * receives a stop signal and calls stop. An exception on the main thread during this setup or run
 * is logged and ends the process with status 1.
 */
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <iostream>
#include <thread>

#include "service/counting_race_store.h"
#include "service/database_claim.h"
#include "service/log.h"
#include "service/operations.h"
#include "service/race_endpoints.h"
#include "service/race_server.h"
#include "service/race_store.h"
#include "service/service_options.h"
#include "service/service_routes.h"
#include "service/trusted_recording.h"

namespace {

// Every open connection holds a file descriptor; the soft limit is often far below what a busy
// service keeps open.
void raiseOpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        // A process may raise its soft limit up to the hard one without privileges. If the call
        // fails, the service carries on with the limit it had.
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace service;
    // The races, their accounts' tokens and the log are the service's alone, however it is started.
    ::umask(::umask(0) | 077);
    ServiceOptions options;
    try {
        options = parseServiceOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        std::cerr << "ct2-service: " << error.what() << "\n(ct2-service --help lists the options)\n";
        return 2;
    }
    if (options.help) {
        std::cout << serviceUsage();
        return 0;
    }
    if (options.version) {
        std::cout << "ct2-service " << CT2_VERSION << '\n';
        return 0;
    }
    if (options.checkRaces) {
        // Asked before the store is opened, since opening would create an empty database and a
        // mistyped path would pass as one with no races.
        if (sqliteFileMissing(options.database)) {
            std::cerr << "ct2-service: no database at " << options.database << '\n';
            return 2;
        }
        try {
            auto store = openRaceStore(options.database, 1);
            const StoredRacesChecked done = checkStoredRaces(*store, options.deleteRefused, std::cout);
            std::cout << "checked " << done.checked << (done.checked == 1 ? " race: " : " races: ") << done.refused
                      << " refused, " << done.removed << " removed\n";
            // Status 1 means the check ran and refused at least one race; 2 means it could not be
            // carried out.
            return done.refused == 0 ? 0 : 1;
        } catch (const std::exception& error) {
            std::cerr << "ct2-service: " << error.what() << '\n';
            return 2;
        }
    }

    // Stop signals are taken by one thread that stops the server; every other thread blocks them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Threads inherit the mask of the thread that starts them, so this must come before any thread
    // is started. In a thread without it, SIGTERM would take its default action and end the
    // process with requests in flight.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);
    // The log is standard error, which needs no reopening.
    signal(SIGHUP, SIG_IGN);
    // Past a file-size limit a write fails, and the storage answers as when the disk is full,
    // instead of the whole service being killed.
    signal(SIGXFSZ, SIG_IGN);
    raiseOpenFileLimit();

    try {
        int connections = options.connections;
        // Zero means no number was chosen: SQLite then gets one connection per worker thread, so 8
        // threads give 8, and any other database gets 16.
        if (connections == 0) connections = options.database.starts_with("sqlite:") ? options.threads : 16;
        auto store = openRaceStore(options.database, connections);
        // Comes after opening the store because the claim opens the file without creating it, and
        // a new database has no file until then.
        claimSqliteFile(options.database);
        Metrics metrics;
        CountingRaceStore countedStore(*store, metrics);
        const Operations operations(countedStore, metrics);
        RaceEndpoints endpoints(countedStore, EndpointPolicy{options.allowTokenless, options.limits});
        if (options.allowTokenless)
            logLine(Severity::Warning, "ct2-service: --allow-tokenless: requests without an account token are taken for accounts signed up without one");
        std::optional<MoreGames> moreGames;
        if (options.moreGames) moreGames = MoreGames::load(*options.moreGames);
        ServiceRoutes routes(endpoints, std::move(moreGames));
        ServerSettings settings;
        settings.host = options.host;
        settings.port = options.port;
        settings.workers = options.threads;
        settings.maxConnections = options.maxConnections;
        settings.maxConnectionsPerAddress = options.maxConnectionsPerAddress;
        settings.headTimeout = std::chrono::milliseconds(options.headTimeoutMs);
        settings.idleTimeout = std::chrono::milliseconds(options.idleTimeoutMs);
        settings.drainTime = std::chrono::seconds(options.drainSeconds);
        // The server is given a pointer, so the operations object must outlive it; being declared
        // earlier, it is destroyed later.
        settings.operations = &operations;
        settings.trustedProxies = TrustedProxies(options.trustedProxies);
        settings.allowedOrigins = options.allowedOrigins;
        RaceServer server(routes, settings);
        // Binding comes before the address is put together, as the port in it is the one bind
        // returns.
        const int port = server.bind();
        // An IPv6 host needs brackets in a URL to keep its colons apart from the port's: "::1"
        // becomes "[::1]".
        const std::string host = options.host.find(':') == std::string::npos ? options.host : "[" + options.host + "]";
        const std::string address = "http://" + host + ':' + std::to_string(port);
        routes.setPublicUrl(options.publicUrl.value_or(address));
        if (options.webFolder) routes.setWebFiles(WebFiles(*options.webFolder));
        std::thread([&server, stopSignals] {
            int signalNumber = 0;
            sigwait(&stopSignals, &signalNumber);
            logLine(Severity::Notice, "stopping: answering the requests in flight");
            server.stop();
        }).detach();
        // Flushed at once, because run blocks next and a piped standard output would hold the line
        // back.
        std::cout << "ct2-service listening on " << address << std::endl;
        if (options.webFolder) std::cout << "ct2-service serves the game at " << address << kWebFolder << std::endl;
        server.run();
        logLine(Severity::Notice, "stopped");
    } catch (const std::exception& error) {
        logLine(Severity::Error, std::string("ct2-service: ") + error.what());
        return 1;
    }
    return 0;
}
