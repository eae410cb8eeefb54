#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>

// A plain TCP connection to 127.0.0.1, for clients that misbehave in ways no HTTP library allows:
// holding a connection open, sending a request a byte at a time, pipelining.
class RawSocket {
public:
    explicit RawSocket(int port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~RawSocket() {
        if (fd_ >= 0) close(fd_);
    }
    RawSocket(const RawSocket&) = delete;
    RawSocket& operator=(const RawSocket&) = delete;

    bool connected() const { return fd_ >= 0; }

    bool send(std::string_view bytes) {
        return fd_ >= 0 && ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }

    // What arrives until the service closes the connection, `enough` has been seen, or `wait` passes.
    std::string receive(std::chrono::milliseconds wait, std::string_view enough = {}) {
        std::string received;
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (fd_ >= 0 && (enough.empty() || received.find(enough) == std::string::npos)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd ready{fd_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
            char buffer[4096];
            const ssize_t got = read(fd_, buffer, sizeof buffer);
            if (got <= 0) {
                closed_ = true;
                break;
            }
            received.append(buffer, static_cast<size_t>(got));
        }
        return received;
    }

    // One answer read whole: its status, head and body; status 0 when the connection closed
    // before any of it arrived, -1 when it was cut off part way.
    struct Answer {
        int status = 0;
        std::string head, body;
    };
    Answer answer(std::chrono::milliseconds wait = std::chrono::seconds(20)) {
        std::string got = receive(wait, "\r\n\r\n");
        if (got.empty()) return {};
        const size_t headEnd = got.find("\r\n\r\n");
        const size_t length = got.find("Content-Length: ");
        if (!got.starts_with("HTTP/1.1 ") || headEnd == std::string::npos || length == std::string::npos) return {-1, got, {}};
        const size_t bodySize = std::stoul(got.substr(length + 16));
        while (got.size() < headEnd + 4 + bodySize) {
            const std::string more = receive(wait);
            if (more.empty()) return {-1, got, {}};
            got += more;
        }
        return {std::stoi(got.substr(9, 3)), got.substr(0, headEnd + 2), got.substr(headEnd + 4, bodySize)};
    }

    // True once the service has closed the connection (looked for during at most `wait`).
    bool closedWithin(std::chrono::milliseconds wait) {
        if (!closed_) receive(wait);
        return closed_ || fd_ < 0;
    }

private:
    int fd_;
    bool closed_ = false;
};
