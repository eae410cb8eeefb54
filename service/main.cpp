#include <signal.h>

#include <iostream>
#include <thread>

#include "service/counting_race_store.h"
#include "service/metrics.h"
#include "service/race_server.h"
#include "service/race_store.h"
#include "service/service_options.h"

int main(int argc, char** argv) {
    using namespace service;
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

    // Stop signals are taken by one thread that ends the server; every other thread blocks them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    try {
        int connections = options.connections;
        if (connections == 0) connections = options.database.starts_with("sqlite:") ? options.threads : 16;
        auto database = openRaceStore(options.database, connections);
        Metrics metrics;
        CountingRaceStore store(*database, metrics);
        ServerSettings settings{options.host, options.port, options.threads, std::nullopt, &metrics};
        if (options.moreGames) settings.moreGames = MoreGames::load(*options.moreGames);
        RaceServer server(store, std::move(settings));
        const int port = server.bind();
        std::thread([&server, stopSignals] {
            int signalNumber = 0;
            sigwait(&stopSignals, &signalNumber);
            server.stop();
        }).detach();
        const std::string host = options.host.find(':') == std::string::npos ? options.host : "[" + options.host + "]";
        std::cout << "ct2-service listening on http://" << host << ':' << port << std::endl;
        server.run();
    } catch (const std::exception& error) {
        std::cerr << "ct2-service: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
