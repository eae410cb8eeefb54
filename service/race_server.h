#pragma once
#include <memory>
#include <optional>
#include <string>

#include "service/metrics.h"
#include "service/more_games.h"
#include "service/race_store.h"

namespace service {

class HttpServer;

constexpr const char* kEndpointFolder = "/cindertrack2/";
constexpr const char* kMoreGamesList = "/moregames/list";
constexpr const char* kMoreGamesIcons = "/moregames/icons/";

struct ServerSettings {
    std::string host = "127.0.0.1";
    int port = 8642;  // 0 = any free port
    int threads = 64;
    std::optional<MoreGames> moreGames;
    Metrics* metrics = nullptr;  // when set: counted, and served with /healthz at /metrics
};

// The HTTP face of the race service: the six endpoints under /cindertrack2/ and the more-games
// list with its icons, and /healthz and /metrics for operators. Each connection is served by one thread of a fixed pool.
class RaceServer {
public:
    RaceServer(RaceStore& store, ServerSettings settings);
    ~RaceServer();
    RaceServer(const RaceServer&) = delete;
    RaceServer& operator=(const RaceServer&) = delete;

    // Binds the listening socket and returns its port; throws std::runtime_error when it cannot.
    int bind();
    // Serves until stop() is called (from any thread).
    void run();
    void stop();

private:
    void addRaceEndpoints();
    void addMoreGames();
    void addOperations();

    RaceStore& store_;
    ServerSettings settings_;
    std::unique_ptr<HttpServer> http_;
};

}  // namespace service
