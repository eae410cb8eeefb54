// Whole requests, as bytes on a connection, to the race service running in this process on a
// free port of 127.0.0.1 over a SQLite file: Beast's parser, the limits and deadlines of the
// server, the routes and the endpoints. The connection is shut for writing after the bytes, and
// the answers are read until the service closes it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "service/counting_race_store.h"
#include "service/operations.h"
#include "service/race_endpoints.h"
#include "service/race_server.h"
#include "service/race_store.h"
#include "service/service_routes.h"

namespace {

// Made once and never ended: the service serves on its own threads for the whole run.
struct RunningService {
    RunningService() {
        signal(SIGPIPE, SIG_IGN);
        folder = std::filesystem::temp_directory_path() / ("ct2-fuzz-http-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("ct2-fuzz-http-" + std::to_string(getpid())), ignored);
        });
        store = service::openRaceStore("sqlite:" + (folder / "races.db").string(), 2);
        counted = std::make_unique<service::CountingRaceStore>(*store, metrics);
        operations = std::make_unique<service::Operations>(*counted, metrics);
        // No rate limits and no tokens needed, so that every input reaches as far as it can.
        endpoints = std::make_unique<service::RaceEndpoints>(*counted, service::EndpointPolicy{true, {0, 0, 0, 0}});
        routes = std::make_unique<service::ServiceRoutes>(*endpoints, std::nullopt);
        service::ServerSettings settings;
        settings.port = 0;
        settings.networkThreads = 1;
        settings.workers = 2;
        settings.headTimeout = std::chrono::milliseconds(2000);
        settings.operations = operations.get();
        server = std::make_unique<service::RaceServer>(*routes, settings);
        port = server->bind();
        std::thread([this] { server->run(); }).detach();
    }

    std::filesystem::path folder;
    std::unique_ptr<service::RaceStore> store;
    service::Metrics metrics;
    std::unique_ptr<service::CountingRaceStore> counted;
    std::unique_ptr<service::Operations> operations;
    std::unique_ptr<service::RaceEndpoints> endpoints;
    std::unique_ptr<service::ServiceRoutes> routes;
    std::unique_ptr<service::RaceServer> server;
    int port = 0;
};

RunningService& runningService() {
    static auto* running = new RunningService;
    return *running;
}

void exchange(int port, const uint8_t* data, size_t size) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        size_t sent = 0;
        while (sent < size) {
            const ssize_t got = send(fd, data + sent, size - sent, MSG_NOSIGNAL);
            if (got <= 0) break;
            sent += static_cast<size_t>(got);
        }
        shutdown(fd, SHUT_WR);
        char sink[16384];
        pollfd ready{fd, POLLIN, 0};
        while (poll(&ready, 1, 5000) > 0 && read(fd, sink, sizeof sink) > 0) {
        }
    }
    close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    exchange(runningService().port, data, size);
    return 0;
}
