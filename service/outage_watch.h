#pragma once
#include <chrono>
#include <mutex>
#include <string>

namespace service {

// Whether the storage is out of reach, so that an outage is logged once when it starts and once
// when it ends rather than at every request, and requests during it are answered at once instead
// of each waiting for the storage: while it is out, one request at a time tries it.
class OutageWatch {
public:
    explicit OutageWatch(std::string storageName) : storage_(std::move(storageName)) {}

    // True when the request should not try the storage now.
    bool stayAway();
    void failed(const std::string& why);
    void worked();
    bool out();

private:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kProbeEvery = std::chrono::milliseconds(500);

    const std::string storage_;
    std::mutex mutex_;
    bool out_ = false;
    Clock::time_point lastTry_{};
};

}  // namespace service
