#pragma once
#include <optional>

#include "service/metrics.h"
#include "service/race_endpoints.h"
#include "service/race_store.h"
#include "service/service_request.h"

namespace service {

// The two addresses for operators, outside the game's endpoint folder.
constexpr const char* kHealthPath = "/healthz";
constexpr const char* kMetricsPath = "/metrics";

// 200 "ok" when the storage answers a trivial query, 503 with the reason when it does not.
Reply healthReply(RaceStore& store);
// 200 with every metric in the Prometheus text format.
Reply metricsReply(const Metrics& metrics);

// What the server offers operators: the counts it keeps while it serves, and the answers of
// /healthz and /metrics.
class Operations {
public:
    Operations(RaceStore& store, Metrics& metrics) : store_(store), metrics_(metrics) {}

    Metrics& metrics() const { return metrics_; }
    // The answer to a GET of /healthz or /metrics; nothing for any other request.
    std::optional<Reply> answer(const ServiceRequest& request) const;

private:
    RaceStore& store_;
    Metrics& metrics_;
};

}  // namespace service
