#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace service {

// What operators watch: requests and answers per endpoint, how long answers took, storage
// failures and open connections, rendered in the Prometheus text format. Safe to use from every
// request thread at once. The server reports each answered request and each connection; the
// store wrapper (counting_race_store.h) reports storage failures.
class Metrics {
public:
    // Upper bounds of the latency histogram's buckets, in seconds.
    static constexpr std::array<double, 11> kLatencyBuckets = {0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                               0.1,   0.25,   0.5,   1,    2.5};

    // One answered request. `path` is the request's path without its query; paths the service does
    // not serve are counted together as "other", so a scan of random addresses cannot grow the
    // list without end.
    void requestAnswered(std::string_view path, int status, double seconds);
    void databaseError() { databaseErrors_.fetch_add(1, std::memory_order_relaxed); }
    void connectionOpened() { openConnections_.fetch_add(1, std::memory_order_relaxed); }
    void connectionClosed() { openConnections_.fetch_sub(1, std::memory_order_relaxed); }

    // Every metric in the Prometheus text exposition format (version 0.0.4).
    std::string render() const;

private:
    struct Endpoint {
        uint64_t requests = 0;
        std::map<int, uint64_t> answersByStatus;
        std::array<uint64_t, kLatencyBuckets.size()> bucketCounts{};  // not cumulative
        double secondsTotal = 0;
    };

    mutable std::mutex mutex_;
    std::map<std::string, Endpoint, std::less<>> endpoints_;
    std::atomic<uint64_t> databaseErrors_{0};
    std::atomic<int64_t> openConnections_{0};
};

// The content type of Metrics::render()'s text.
constexpr const char* kMetricsContentType = "text/plain; version=0.0.4; charset=utf-8";

}  // namespace service
