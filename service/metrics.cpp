/*
 * Collects request counts and times per endpoint and writes them out as Prometheus text.
 * requestAnswered maps the path to one of a fixed set of labels, picks a latency bucket and
 * updates that label's entry; render walks the same map. Both hold the mutex while they touch it.
 * The error and connection totals are separate atomics, so in one report they may belong to a
 * slightly different moment than the map.
 */
#include "service/metrics.h"

#include <cstdio>

namespace service {

namespace {

// A path missing here is counted as "other", so a new endpoint needs an entry to get its own
// label.
constexpr std::string_view kCountedPaths[] = {
    "/cindertrack2/signup.php",    "/cindertrack2/updatename.php", "/cindertrack2/getraces.php",
    "/cindertrack2/searchraces.php", "/cindertrack2/download.php", "/cindertrack2/create.php",
    "/moregames/list",             "/healthz",                     "/metrics",
};
constexpr std::string_view kIconFolder = "/moregames/icons/";

// Numbers as Prometheus reads them: the shortest form that reads back the same.
std::string number(double value) {
    char text[32];
    double back = 0;
    // Seventeen significant digits are enough for a finite double to read back the same. For
    // 0.0025 one digit is too few and two give "0.0025".
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        std::sscanf(text, "%lf", &back);
        if (back == value) break;
    }
    return text;
}

// The label under which a path is counted: itself for the service's own addresses, "other" else.
std::string endpointLabel(std::string_view path) {
    for (std::string_view known : kCountedPaths)
        if (path == known) return std::string(known);
    if (path.starts_with(kIconFolder)) return std::string(kIconFolder);
    return "other";
}

}  // namespace

void Metrics::requestAnswered(std::string_view path, int status, double seconds) {
    const std::string label = endpointLabel(path);
    // Bounds are inclusive: 0.003 s passes 0.001 and 0.0025 and lands in bucket 2, up to 0.005.
    // Above 2.5 s the index runs past the end and no bucket is raised.
    size_t bucket = 0;
    while (bucket < kLatencyBuckets.size() && seconds > kLatencyBuckets[bucket]) ++bucket;
    std::lock_guard lock(mutex_);
    Endpoint& endpoint = endpoints_[label];
    ++endpoint.requests;
    ++endpoint.answersByStatus[status];
    if (bucket < kLatencyBuckets.size()) ++endpoint.bucketCounts[bucket];
    endpoint.secondsTotal += seconds;
}

std::string Metrics::render() const {
    std::string out;
    auto line = [&out](const std::string& text) { out += text + '\n'; };
    // Held to the end, so the buckets, sum and count of an endpoint agree with each other.
    std::lock_guard lock(mutex_);

    line("# HELP ct2_http_requests_total Requests answered, by endpoint.");
    line("# TYPE ct2_http_requests_total counter");
    // Labels go in unescaped, which works because they come from the fixed names above, without
    // quotes or backslashes.
    for (const auto& [label, endpoint] : endpoints_)
        line("ct2_http_requests_total{endpoint=\"" + label + "\"} " + std::to_string(endpoint.requests));

    line("# HELP ct2_http_responses_total Answers, by endpoint and status code.");
    line("# TYPE ct2_http_responses_total counter");
    for (const auto& [label, endpoint] : endpoints_)
        for (const auto& [status, count] : endpoint.answersByStatus)
            line("ct2_http_responses_total{endpoint=\"" + label + "\",status=\"" + std::to_string(status) + "\"} " +
                 std::to_string(count));

    line("# HELP ct2_http_request_duration_seconds Time from a request's arrival to its answer, by endpoint.");
    line("# TYPE ct2_http_request_duration_seconds histogram");
    for (const auto& [label, endpoint] : endpoints_) {
        const std::string name = "ct2_http_request_duration_seconds";
        uint64_t cumulative = 0;
        for (size_t i = 0; i < kLatencyBuckets.size(); ++i) {
            // Prometheus expects each bucket to include the smaller ones: stored counts 3, 1, 0
            // are written as 3, 4, 4.
            cumulative += endpoint.bucketCounts[i];
            line(name + "_bucket{endpoint=\"" + label + "\",le=\"" + number(kLatencyBuckets[i]) + "\"} " +
                 std::to_string(cumulative));
        }
        // The request total also covers answers slower than the last bound, which no stored bucket
        // holds.
        line(name + "_bucket{endpoint=\"" + label + "\",le=\"+Inf\"} " + std::to_string(endpoint.requests));
        line(name + "_sum{endpoint=\"" + label + "\"} " + number(endpoint.secondsTotal));
        line(name + "_count{endpoint=\"" + label + "\"} " + std::to_string(endpoint.requests));
    }

    line("# HELP ct2_database_errors_total Storage operations that failed.");
    line("# TYPE ct2_database_errors_total counter");
    line("ct2_database_errors_total " + std::to_string(databaseErrors_.load(std::memory_order_relaxed)));

    line("# HELP ct2_open_connections Client connections open now.");
    line("# TYPE ct2_open_connections gauge");
    line("ct2_open_connections " + std::to_string(openConnections_.load(std::memory_order_relaxed)));
    return out;
}

}  // namespace service
