#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "service/operations.h"
#include "service/service_routes.h"
#include "service/trusted_proxies.h"

namespace service {

struct ServerSettings {
    std::string host = "127.0.0.1";
    int port = 8642;        // 0 = any free port
    int networkThreads = 0; // 0 = one per processor core
    int workers = 64;       // threads that run the endpoints, which block on the storage
    int maxConnections = 20000;
    int maxConnectionsPerAddress = 256;  // 0 = no limit per address
    // A request's head must arrive whole within headTimeout of its first byte, and its body within
    // bodyTimeout after the head; a kept-alive connection is closed after idleTimeout of quiet.
    std::chrono::milliseconds headTimeout{5000};
    std::chrono::milliseconds bodyTimeout{20000};
    std::chrono::milliseconds idleTimeout{10000};
    // Origins of other sites whose pages may call the service (answered CORS preflights).
    std::vector<std::string> allowedOrigins;
    // Requests waiting for a worker beyond this are answered 503 at once.
    int maxQueuedRequests = 4096;
    // Requests from these peers are counted against the client they name (X-Forwarded-For).
    TrustedProxies trustedProxies;
    // How long a stop waits for requests in flight before it closes what is still open.
    std::chrono::milliseconds drainTime{10000};
    // When set: requests, answers and connections are counted, and /healthz and /metrics served.
    const Operations* operations = nullptr;
};

// The HTTP face of the race service. Connections are served by a few network threads that never
// block: a slow or idle client costs a little memory, never a thread. The endpoints run on a pool
// of worker threads.
class RaceServer {
public:
    RaceServer(const ServiceRoutes& routes, ServerSettings settings);
    ~RaceServer();
    RaceServer(const RaceServer&) = delete;
    RaceServer& operator=(const RaceServer&) = delete;

    // Binds the listening socket and returns its port; throws std::runtime_error when it cannot.
    int bind();
    // Serves until a stop has drained every connection.
    void run();
    // A graceful stop, callable from any thread: no new connections are taken, idle ones are
    // closed, and every request already read is answered (with the connection closed after it).
    // What is still open after the drain time is closed.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace service
