#pragma once
#include <httplib.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/http_client.h"

// An HTTP server inside the test, on a free port of 127.0.0.1, answering as the test tells it. The
// port listens once bound, so requests may be sent at once.
class FakeServer {
public:
    explicit FakeServer(const std::function<void(httplib::Server&)>& routes) {
        routes(server_);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~FakeServer() {
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// Polls until `done` holds; gives up after 20 s so that a broken client cannot hang the tests.
inline bool pollUntil(engine::HttpClient& http, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        if (http.pending() > 0)
            http.wait(std::chrono::milliseconds(50));
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
