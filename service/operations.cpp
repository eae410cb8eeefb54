#include "service/operations.h"

namespace service {

namespace {

const std::pair<std::string, std::string> kNoCaching{"Cache-Control", "no-store"};

}  // namespace

Reply healthReply(RaceStore& store) {
    try {
        store.ping();
        return {200, "ok\n", {kNoCaching}};
    } catch (const StoreError&) {
        // The storage logs an outage once as it starts; a probe every second must not add a line.
        return {503, "storage does not answer\n", {kNoCaching}};
    }
}

Reply metricsReply(const Metrics& metrics) {
    return {200, metrics.render(), {kNoCaching, {"Content-Type", kMetricsContentType}}};
}

std::optional<Reply> Operations::answer(const ServiceRequest& request) const {
    if (request.post) return std::nullopt;
    // The query is cut off, so "/healthz?x=1" still matches; without a "?" find gives npos and the
    // whole target stays.
    const std::string_view path = std::string_view(request.target).substr(0, request.target.find('?'));
    if (path == kHealthPath) return healthReply(store_);
    if (path == kMetricsPath) return metricsReply(metrics_);
    return std::nullopt;
}

}  // namespace service
