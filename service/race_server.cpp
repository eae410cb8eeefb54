#include "service/race_server.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unordered_set>
#include <vector>

#include "service/cross_origin.h"
#include "service/log.h"

namespace service {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// Many clients connecting at once must not overflow the queue of connections not yet accepted.
constexpr int kListenBacklog = 4096;
constexpr uint32_t kHeaderLimit = 8 * 1024;
constexpr size_t kReadChunk = 4 * 1024;
// Input not yet parsed. The parser takes a body as it comes but waits for the trailer of a chunked
// body whole, and the trailer has no limit of its own: this one keeps each trailer field below the
// size at which the parser throws instead of failing.
constexpr size_t kReadBufferLimit = 16 * 1024;
// After a refusal the connection is closed; what the client is still sending is read and dropped
// for a moment, so that it gets to read the answer instead of a reset.
constexpr auto kLingerTime = std::chrono::seconds(2);
constexpr auto kAcceptPause = std::chrono::milliseconds(100);
// After the drain time everything still open is closed; requests then still with the workers get
// this long to finish before the network threads stop.
constexpr auto kLastGrace = std::chrono::seconds(1);
constexpr const char* kTextType = "text/plain; charset=utf-8";

// Open connections, overall and per client address.
class ConnectionCount {
public:
    ConnectionCount(int total, int perAddress) : total_(total), perAddress_(perAddress) {}

    // A true result must be paired with one release() of the same address. The total is checked
    // before the map is touched, and a refusal per address needs a count of at least 1, so a
    // refused address never leaves an empty entry behind.
    bool admit(const std::string& address) {
        std::lock_guard lock(mutex_);
        if (open_ >= total_) return false;
        int& mine = byAddress_[address];
        if (perAddress_ > 0 && mine >= perAddress_) return false;
        ++mine;
        ++open_;
        return true;
    }
    void release(const std::string& address) {
        std::lock_guard lock(mutex_);
        --open_;
        auto found = byAddress_.find(address);
        // Dropping the entry at 0 keeps the map to addresses that have a connection open now.
        if (found != byAddress_.end() && --found->second <= 0) byAddress_.erase(found);
    }

private:
    const int total_, perAddress_;
    std::mutex mutex_;
    int open_ = 0;
    std::map<std::string, int> byAddress_;
};

Reply refused(int status, std::string reason) { return Reply{status, std::move(reason), {}}; }

// What a stop needs of an open connection. Touched only on the connection's strand.
struct OpenConnection {
    explicit OpenConnection(beast::tcp_stream& stream) : stream(&stream), executor(stream.get_executor()) {}
    beast::tcp_stream* stream;  // null once the connection has ended
    asio::any_io_executor executor;
    bool idle = true;  // between requests, nothing of the next one read yet
};

// An exception that escaped a connection is logged; it ends that connection only.
void logEscaped(std::exception_ptr failure) {
    if (!failure) return;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        logLine(Severity::Error, std::string("connection failed: ") + error.what());
    } catch (...) {
        logLine(Severity::Error, "connection failed");
    }
}

// The client address that connection caps and rate limits count by. An IPv6 client gets a whole
// /64 from its provider, so the /64 counts as one address.
std::string addressKey(const asio::ip::address& address) {
    if (!address.is_v6()) return address.to_string();
    const auto v6 = address.to_v6();
    // An IPv4 client that arrives through an IPv6 socket gets the same key as over plain IPv4.
    // Without this step, all such clients would fall into one /64 and share one count.
    if (v6.is_v4_mapped()) return asio::ip::make_address_v4(asio::ip::v4_mapped, v6).to_string();
    auto bytes = v6.to_bytes();
    // The first 8 bytes are the /64 prefix; clearing the other 8 gives all hosts in that network
    // the same key.
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    return asio::ip::address_v6(bytes).to_string() + "/64";
}

}  // namespace

struct RaceServer::Impl {
    Impl(const ServiceRoutes& routes, ServerSettings settings)
        : routes(routes),
          settings(std::move(settings)),
          connections(this->settings.maxConnections, this->settings.maxConnectionsPerAddress),
          workers(static_cast<size_t>(std::max(1, this->settings.workers))),
          acceptor(asio::make_strand(io)),
          drainTimer(acceptor.get_executor()) {}

    asio::awaitable<void> acceptLoop();
    asio::awaitable<void> serve(tcp::socket socket, std::string address, bool viaProxy);
    asio::awaitable<void> serveRequests(beast::tcp_stream& stream, beast::flat_buffer& buffer, const std::string& address,
                                        bool viaProxy, OpenConnection& self);
    // On the acceptor's strand.
    void beginDrain();
    void endDrain();
    // Runs `act` on each open connection's strand.
    template <class Act>
    void forEachOpen(Act act);
    void enlist(const std::shared_ptr<OpenConnection>& connection);
    void discharge(const std::shared_ptr<OpenConnection>& connection);
    asio::awaitable<Reply> answerOnWorkers(ServiceRequest request);
    asio::awaitable<bool> send(beast::tcp_stream& stream, unsigned version, Reply reply, bool keepAlive, bool headOnly = false);
    asio::awaitable<void> lingerAndClose(beast::tcp_stream& stream);
    Metrics* metrics() const { return settings.operations ? &settings.operations->metrics() : nullptr; }
    // Counts an answer about to be sent for `target`, timed from its head's arrival.
    void answered(std::string_view target, int status, std::chrono::steady_clock::time_point started) const {
        if (Metrics* m = metrics())
            m->requestAnswered(target.substr(0, target.find('?')), status,
                               std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }

    const ServiceRoutes& routes;
    ServerSettings settings;
    ConnectionCount connections;
    std::atomic<int> queued{0};
    std::mutex openMutex;
    std::unordered_set<std::shared_ptr<OpenConnection>> open;
    std::atomic<bool> draining{false};
    // Declared after everything that the coroutines of connections touch: a connection still open
    // when the service ends is destroyed with the io_context, before what it refers to.
    asio::io_context io;
    asio::thread_pool workers;
    tcp::acceptor acceptor;
    asio::steady_timer drainTimer;
};

void RaceServer::Impl::enlist(const std::shared_ptr<OpenConnection>& connection) {
    std::lock_guard lock(openMutex);
    open.insert(connection);
}

void RaceServer::Impl::discharge(const std::shared_ptr<OpenConnection>& connection) {
    connection->stream = nullptr;
    bool last = false;
    {
        std::lock_guard lock(openMutex);
        open.erase(connection);
        last = open.empty();
    }
    if (last && draining) asio::post(acceptor.get_executor(), [this] { drainTimer.cancel(); });
}

template <class Act>
void RaceServer::Impl::forEachOpen(Act act) {
    std::vector<std::shared_ptr<OpenConnection>> current;
    {
        std::lock_guard lock(openMutex);
        current.assign(open.begin(), open.end());
    }
    for (auto& connection : current)
        asio::post(connection->executor, [connection, act] {
            if (connection->stream) act(*connection);
        });
}

void RaceServer::Impl::beginDrain() {
    if (draining.exchange(true)) return;
    beast::error_code ignored;
    acceptor.close(ignored);
    drainTimer.expires_after(settings.drainTime);
    drainTimer.async_wait([this](beast::error_code error) {
        if (!error) endDrain();
    });
    forEachOpen([](OpenConnection& connection) {
        if (connection.idle) connection.stream->cancel();
    });
    std::lock_guard lock(openMutex);
    if (open.empty()) drainTimer.cancel();
}

void RaceServer::Impl::endDrain() {
    std::size_t left = 0;
    {
        std::lock_guard lock(openMutex);
        left = open.size();
    }
    logLine(Severity::Warning, "stopping: closing " + std::to_string(left) + " connections still open after the drain time");
    forEachOpen([](OpenConnection& connection) { connection.stream->close(); });
    drainTimer.expires_after(kLastGrace);
    drainTimer.async_wait([this](beast::error_code error) {
        if (!error) io.stop();
    });
}

asio::awaitable<void> RaceServer::Impl::acceptLoop() {
    for (;;) {
        beast::error_code error;
        tcp::socket socket = co_await acceptor.async_accept(asio::make_strand(io), asio::redirect_error(asio::use_awaitable, error));
        if (error) {
            if (!acceptor.is_open()) co_return;
            // Out of file descriptors or a connection that died in the queue: try again shortly.
            asio::steady_timer pause(io, kAcceptPause);
            co_await pause.async_wait(asio::redirect_error(asio::use_awaitable, error));
            continue;
        }
        const auto peer = socket.remote_endpoint(error);
        if (error) continue;
        std::string address = addressKey(peer.address());
        if (!connections.admit(address)) continue;  // the socket closes as it goes
        socket.set_option(tcp::no_delay(true), error);
        const auto executor = socket.get_executor();
        const bool viaProxy = settings.trustedProxies.trusts(peer.address());
        asio::co_spawn(executor, serve(std::move(socket), std::move(address), viaProxy), logEscaped);
    }
}

asio::awaitable<Reply> RaceServer::Impl::answerOnWorkers(ServiceRequest request) {
    if (queued.fetch_add(1) >= settings.maxQueuedRequests) {
        queued.fetch_sub(1);
        co_return Reply{503, "busy, try again shortly", {{"Retry-After", "1"}}};
    }
    struct Dequeue {
        std::atomic<int>& queued;
        ~Dequeue() { queued.fetch_sub(1); }
    } dequeue{queued};
    co_return co_await asio::async_initiate<const asio::use_awaitable_t<>&, void(Reply)>(
        [this](auto handler, ServiceRequest request) {
            asio::post(workers, [this, handler = std::move(handler), request = std::move(request)]() mutable {
                Reply reply;
                try {
                    auto forOperators = settings.operations ? settings.operations->answer(request) : std::nullopt;
                    reply = forOperators ? std::move(*forOperators) : routes.answer(request);
                } catch (const std::exception& error) {
                    logLine(Severity::Error, std::string("request failed: ") + error.what());
                    reply = refused(500, "internal error");
                }
                const auto executor = asio::get_associated_executor(handler);
                asio::post(executor, [handler = std::move(handler), reply = std::move(reply)]() mutable {
                    handler(std::move(reply));
                });
            });
        },
        asio::use_awaitable, std::move(request));
}

asio::awaitable<bool> RaceServer::Impl::send(beast::tcp_stream& stream, unsigned version, Reply reply, bool keepAlive, bool headOnly) {
    http::response<http::string_body> response{static_cast<http::status>(reply.status), version};
    response.set(http::field::content_type, kTextType);
    for (const auto& [name, value] : reply.headers) response.set(name, value);
    response.body() = std::move(reply.body);
    response.keep_alive(keepAlive);
    response.prepare_payload();
    beast::error_code error;
    stream.expires_after(settings.bodyTimeout);
    // The answer to HEAD is the answer to GET without its body: its length is still told.
    http::response_serializer<http::string_body> serializer{response};
    if (headOnly) co_await http::async_write_header(stream, serializer, asio::redirect_error(asio::use_awaitable, error));
    else co_await http::async_write(stream, serializer, asio::redirect_error(asio::use_awaitable, error));
    co_return !error;
}

// Closes the sending side first, so the client sees the end of the answer, then reads until the
// client closes, an error occurs or the time is up. The deadline is set once before the loop, so
// it bounds all the reads together, and a client that keeps sending cannot extend it.
asio::awaitable<void> RaceServer::Impl::lingerAndClose(beast::tcp_stream& stream) {
    beast::error_code error;
    stream.socket().shutdown(tcp::socket::shutdown_send, error);
    stream.expires_after(kLingerTime);
    char sink[kReadChunk];
    while (!error) co_await stream.async_read_some(asio::buffer(sink), asio::redirect_error(asio::use_awaitable, error));
}

asio::awaitable<void> RaceServer::Impl::serve(tcp::socket socket, std::string address, bool viaProxy) {
    struct Release {
        ConnectionCount& connections;
        const std::string& address;
        Metrics* metrics;
        ~Release() {
            connections.release(address);
            if (metrics) metrics->connectionClosed();
        }
    } release{connections, address, metrics()};
    if (release.metrics) release.metrics->connectionOpened();

    beast::tcp_stream stream(std::move(socket));
    beast::flat_buffer buffer(kReadBufferLimit);
    struct Enlisted {
        Impl& impl;
        std::shared_ptr<OpenConnection> self;
        ~Enlisted() { impl.discharge(self); }
    } enlisted{*this, std::make_shared<OpenConnection>(stream)};
    enlist(enlisted.self);
    if (draining) co_return;

    co_await serveRequests(stream, buffer, address, viaProxy, *enlisted.self);
}

asio::awaitable<void> RaceServer::Impl::serveRequests(beast::tcp_stream& stream, beast::flat_buffer& buffer,
                                                      const std::string& address, bool viaProxy, OpenConnection& self) {
    for (;;) {
        beast::error_code error;
        // Between requests a connection may stay quiet for the idle time; from its first byte on,
        // the whole head must arrive within its deadline, however slowly it trickles in. A stop
        // closes a connection only here, between requests.
        if (buffer.size() == 0) {
            if (draining) co_return;
            self.idle = true;
            stream.expires_after(settings.idleTimeout);
            const size_t got = co_await stream.async_read_some(buffer.prepare(kReadChunk), asio::redirect_error(asio::use_awaitable, error));
            if (error) co_return;
            buffer.commit(got);
        }
        self.idle = false;
        stream.expires_after(settings.headTimeout);
        const auto started = std::chrono::steady_clock::now();
        http::request_parser<http::empty_body> head;
        head.header_limit(kHeaderLimit);
        co_await http::async_read_header(stream, buffer, head, asio::redirect_error(asio::use_awaitable, error));
        if (error == http::error::header_limit) {
            answered("", 431, started);
            if (co_await send(stream, 11, refused(431, "request head too large"), false)) co_await lingerAndClose(stream);
            co_return;
        }
        if (error == beast::error::timeout || error == http::error::end_of_stream || error == asio::error::eof) co_return;
        // The head parser has a body limit of its own, which a declared length above it trips.
        if (error == http::error::body_limit) {
            answered("", 413, started);
            if (co_await send(stream, 11, refused(413, "request too large"), false)) co_await lingerAndClose(stream);
            co_return;
        }
        if (error) {
            answered("", 400, started);
            if (co_await send(stream, 11, refused(400, "bad request"), false)) co_await lingerAndClose(stream);
            co_return;
        }

        const auto& header = head.get();
        const unsigned version = header.version();
        ServiceRequest request;
        request.post = header.method() == http::verb::post;
        request.target = std::string(header.target());
        const std::string target = request.target;
        request.token = std::string(header[kAccountTokenHeader]);
        request.tokenSent = header.find(kAccountTokenHeader) != header.end();
        request.clientAddress = address;
        if (viaProxy)
            if (auto client = settings.trustedProxies.clientOf(header["X-Forwarded-For"], header["Forwarded"]))
                request.clientAddress = addressKey(*client);
        request.multipartForm = beast::iequals(header[http::field::content_type].substr(0, 19), "multipart/form-data");
        request.acceptEncoding = std::string(header[http::field::accept_encoding]);
        const bool preflight = header.method() == http::verb::options;
        auto crossOrigin = crossOriginHeaders(settings.allowedOrigins, header[http::field::origin], preflight);
        const bool headOnly = header.method() == http::verb::head;
        const bool methodKnown = request.post || header.method() == http::verb::get || headOnly || preflight;
        const bool expectsContinue = beast::iequals(header[http::field::expect], "100-continue");
        const size_t limit = routes.bodyLimit(request.post, request.target);
        const auto declared = head.content_length();
        bool keepAlive = head.keep_alive();
        const bool refusesByClosing = routes.refusesByClosing(request);

        Reply reply;
        if (preflight) {
            reply = crossOrigin.empty() ? refused(403, "origin not allowed") : Reply{204, "", {}};
        } else if (!methodKnown) {
            reply = routes.wrongMethod(request.target);
            keepAlive = false;
        } else if (declared && *declared > limit) {
            reply = refused(413, "request too large");
            keepAlive = false;
        } else if (request.multipartForm) {
            reply = refused(415, "send the fields as one form line");
            keepAlive = false;
        } else {
            http::request_parser<http::string_body> parser(std::move(head));
            parser.body_limit(limit);
            if (!parser.is_done()) {
                if (expectsContinue) {
                    static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
                    stream.expires_after(settings.headTimeout);
                    co_await asio::async_write(stream, asio::buffer(kContinue.data(), kContinue.size()),
                                               asio::redirect_error(asio::use_awaitable, error));
                    if (error) co_return;
                }
                stream.expires_after(settings.bodyTimeout);
                co_await http::async_read(stream, buffer, parser, asio::redirect_error(asio::use_awaitable, error));
            }
            if (error == http::error::body_limit) {
                reply = refused(413, "request too large");
                keepAlive = false;
            } else if (error == http::error::buffer_overflow || error == http::error::header_limit) {
                reply = refused(431, "request trailer too large");
                keepAlive = false;
            } else if (error) {
                co_return;
            } else {
                request.body = std::move(parser.get().body());
                reply = co_await answerOnWorkers(std::move(request));
            }
        }
        for (auto& header : crossOrigin) reply.headers.push_back(std::move(header));
        // Counted before sending, so a client that has its answer finds it in the metrics.
        answered(target, reply.status, started);
        if (refusesByClosing && reply.status >= 300) {
            co_await lingerAndClose(stream);
            co_return;
        }
        if (draining) keepAlive = false;
        if (!co_await send(stream, version, std::move(reply), keepAlive, headOnly)) co_return;
        if (!keepAlive) {
            co_await lingerAndClose(stream);
            co_return;
        }
    }
}

RaceServer::RaceServer(const ServiceRoutes& routes, ServerSettings settings)
    : impl_(std::make_unique<Impl>(routes, std::move(settings))) {}

RaceServer::~RaceServer() {
    impl_->io.stop();
    impl_->workers.join();
}

int RaceServer::bind() {
    auto& impl = *impl_;
    beast::error_code error;
    // A host name listens on its first IPv4 address, or its first address when it has none
    // (localhost: 127.0.0.1, where clients that are given "localhost" try first).
    tcp::resolver resolver(impl.io);
    const auto found = resolver.resolve(impl.settings.host, std::to_string(impl.settings.port),
                                        tcp::resolver::numeric_service | tcp::resolver::passive, error);
    if (error || found.empty())
        throw std::runtime_error("cannot listen on " + impl.settings.host + ": " + (error ? error.message() : "no address"));
    tcp::endpoint endpoint = found.begin()->endpoint();
    for (const auto& entry : found)
        if (entry.endpoint().address().is_v4()) {
            endpoint = entry.endpoint();
            break;
        }
    impl.acceptor.open(endpoint.protocol(), error);
    if (!error) impl.acceptor.set_option(asio::socket_base::reuse_address(true), error);
    if (!error) impl.acceptor.bind(endpoint, error);
    if (!error) impl.acceptor.listen(kListenBacklog, error);
    if (error) throw std::runtime_error("cannot listen on " + impl.settings.host + ':' + std::to_string(impl.settings.port) + ": " + error.message());
    impl.settings.port = impl.acceptor.local_endpoint().port();
    return impl.settings.port;
}

void RaceServer::run() {
    auto& impl = *impl_;
    asio::co_spawn(impl.acceptor.get_executor(), impl.acceptLoop(), logEscaped);
    int threads = impl.settings.networkThreads;
    if (threads < 1) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> helpers;
    for (int i = 1; i < threads; ++i) helpers.emplace_back([&impl] { impl.io.run(); });
    impl.io.run();
    for (auto& helper : helpers) helper.join();
}

void RaceServer::stop() {
    auto& impl = *impl_;
    asio::post(impl.acceptor.get_executor(), [&impl] { impl.beginDrain(); });
}

}  // namespace service
