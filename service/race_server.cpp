#include "service/race_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <functional>
#include <stdexcept>

#include "service/operations.h"
#include "service/race_endpoints.h"

namespace service {

namespace {

constexpr size_t kSmallBodyLimit = 4 * 1024;
// A Base64 recording of the largest size accepted, plus the other fields of create.php.
constexpr size_t kCreateBodyLimit = kMaxRecordingBytes / 3 * 4 + 8 * 1024;
constexpr size_t kKeepAliveRequests = 100000;
// Many clients connecting at once must not overflow the queue of connections not yet accepted.
constexpr int kListenBacklog = 1024;
constexpr time_t kKeepAliveSeconds = 5;
constexpr const char* kTextType = "text/plain; charset=utf-8";

void send(httplib::Response& response, const Reply& reply) {
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    response.set_content(reply.body, kTextType);
}

// The address the client used, for the icon addresses of the more-games list; only a plain host
// name or address with an optional port is echoed back.
std::string hostOf(const httplib::Request& request, const ServerSettings& settings, int port) {
    const std::string host = request.get_header_value("Host");
    const bool plain = !host.empty() && host.size() <= 255 &&
                       host.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-:[]") ==
                           std::string::npos;
    return plain ? host : settings.host + ':' + std::to_string(port);
}

const char* reasonFor(int status) {
    switch (status) {
        case 400: return "bad request";
        case 404: return "not found";
        case 405: return "method not allowed";
        case 413: return "request too large";
        case 414: return "address too long";
        default: return status >= 500 ? "internal error" : "refused";
    }
}

}  // namespace

// The HTTP server with a longer queue of pending connections than the library's built-in one.
class HttpServer : public httplib::Server {
public:
    bool widenBacklog() { return ::listen(svr_sock_, kListenBacklog) == 0; }
};

// The thread pool's tasks are whole connections, from acceptance to closing: counting them while
// they wait or run counts the open connections.
class CountingThreadPool : public httplib::TaskQueue {
public:
    CountingThreadPool(size_t threads, Metrics& metrics) : pool_(threads), metrics_(metrics) {}
    void enqueue(std::function<void()> connection) override {
        metrics_.connectionOpened();
        pool_.enqueue([this, connection = std::move(connection)] {
            connection();
            metrics_.connectionClosed();
        });
    }
    void shutdown() override { pool_.shutdown(); }

private:
    httplib::ThreadPool pool_;
    Metrics& metrics_;
};

RaceServer::RaceServer(RaceStore& store, ServerSettings settings)
    : store_(store), settings_(std::move(settings)), http_(std::make_unique<HttpServer>()) {
    const auto threads = static_cast<size_t>(settings_.threads < 1 ? 1 : settings_.threads);
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http_->set_tcp_nodelay(true);
    http_->set_keep_alive_max_count(kKeepAliveRequests);
    http_->set_keep_alive_timeout(kKeepAliveSeconds);
    http_->set_payload_max_length(kCreateBodyLimit);
    http_->set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request&, httplib::Response& response) {
            if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            response.set_content(reasonFor(response.status), kTextType);
            return httplib::Server::HandlerResponse::Handled;
        }));
    http_->set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        response.status = 500;
        response.set_content("internal error", kTextType);
    });
    addRaceEndpoints();
    addMoreGames();
    if (settings_.metrics) addOperations();
}

RaceServer::~RaceServer() = default;

void RaceServer::addRaceEndpoints() {
    using Endpoint = std::function<Reply(RaceEndpoints&, const std::string& body, const std::string& token)>;
    auto post = [this](const std::string& name, size_t limit, Endpoint endpoint) {
        http_->Post(kEndpointFolder + name, [this, limit, endpoint](const httplib::Request& request,
                                                                     httplib::Response& response,
                                                                     const httplib::ContentReader& reader) {
            if (request.is_multipart_form_data()) {
                response.set_header("Connection", "close");  // its body is left unread
                return send(response, {415, "send the fields as one form line", {}});
            }
            // A body over the limit is still read (and dropped) up to the largest any endpoint
            // takes, so the client gets its 413 on a connection that stays usable.
            std::string body;
            size_t received = 0;
            const bool complete = reader([&](const char* data, size_t length) {
                received += length;
                if (received <= limit) body.append(data, length);
                return received <= kCreateBodyLimit;
            });
            if (received > limit || request.get_header_value<uint64_t>("Content-Length") > limit) {
                if (!complete) response.set_header("Connection", "close");
                return send(response, {413, "request too large", {}});
            }
            if (!complete) return send(response, {400, "incomplete body", {}});
            RaceEndpoints endpoints(store_);
            send(response, endpoint(endpoints, body, request.get_header_value(kAccountTokenHeader)));
        });
    };
    post("signup.php", kSmallBodyLimit, [](RaceEndpoints& e, const std::string& body, const std::string&) {
        return e.signup(body);
    });
    post("updatename.php", kSmallBodyLimit, [](RaceEndpoints& e, const std::string& body, const std::string& token) {
        return e.updateName(body, token);
    });
    post("getraces.php", kSmallBodyLimit, [](RaceEndpoints& e, const std::string& body, const std::string&) {
        return e.getRaces(body);
    });
    post("searchraces.php", kSmallBodyLimit, [](RaceEndpoints& e, const std::string& body, const std::string&) {
        return e.searchRaces(body);
    });
    post("create.php", kCreateBodyLimit, [](RaceEndpoints& e, const std::string& body, const std::string& token) {
        return e.create(body, token);
    });
    http_->Get(std::string(kEndpointFolder) + "download.php", [this](const httplib::Request& request, httplib::Response& response) {
        const size_t question = request.target.find('?');
        const std::string query = question == std::string::npos ? "" : request.target.substr(question + 1);
        send(response, RaceEndpoints(store_).download(query));
    });
}

void RaceServer::addMoreGames() {
    http_->Get(kMoreGamesList, [this](const httplib::Request& request, httplib::Response& response) {
        if (!settings_.moreGames) return send(response, {404, "no more-games list here", {}});
        // Behind a proxy that ends TLS, the icons are fetched the way the list was.
        const std::string scheme = request.get_header_value("X-Forwarded-Proto") == "https" ? "https://" : "http://";
        const std::string base = scheme + hostOf(request, settings_, settings_.port) + kMoreGamesIcons;
        send(response, {200, settings_.moreGames->listBody(base), {}});
    });
    http_->Get(std::string(kMoreGamesIcons) + "(.+)", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string name = request.matches[1];
        const std::string* icon = settings_.moreGames && isIconFileName(name) ? settings_.moreGames->icon(name) : nullptr;
        if (!icon) return send(response, {404, "no such icon", {}});
        response.set_content(*icon, "image/png");
    });
}

// Each request is timed from routing to the end of its answer on the thread that serves it.
void RaceServer::addOperations() {
    Metrics& metrics = *settings_.metrics;
    const auto threads = static_cast<size_t>(settings_.threads < 1 ? 1 : settings_.threads);
    http_->new_task_queue = [threads, &metrics] { return new CountingThreadPool(threads, metrics); };
    static thread_local std::optional<std::chrono::steady_clock::time_point> started;
    http_->set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        started = std::chrono::steady_clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http_->set_logger([&metrics](const httplib::Request& request, const httplib::Response& response) {
        const double seconds =
            started ? std::chrono::duration<double>(std::chrono::steady_clock::now() - *started).count() : 0;
        started.reset();
        metrics.requestAnswered(request.path, response.status, seconds);
    });
    http_->Get(kHealthPath, [this](const httplib::Request&, httplib::Response& response) {
        send(response, healthReply(store_));
    });
    http_->Get(kMetricsPath, [&metrics](const httplib::Request&, httplib::Response& response) {
        const Reply reply = metricsReply(metrics);
        for (const auto& [name, value] : reply.headers) response.set_header(name, value);
        response.set_content(reply.body, kMetricsContentType);
    });
}

int RaceServer::bind() {
    if (settings_.port == 0)
        settings_.port = http_->bind_to_any_port(settings_.host);
    else if (!http_->bind_to_port(settings_.host, settings_.port))
        settings_.port = -1;
    if (settings_.port <= 0 || !http_->widenBacklog()) throw std::runtime_error("cannot listen on " + settings_.host);
    return settings_.port;
}

void RaceServer::run() { http_->listen_after_bind(); }

void RaceServer::stop() { http_->stop(); }

}  // namespace service
