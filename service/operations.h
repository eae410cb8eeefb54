#pragma once
#include "service/metrics.h"
#include "service/race_endpoints.h"
#include "service/race_store.h"

namespace service {

// The two addresses for operators, outside the game's endpoint folder.
constexpr const char* kHealthPath = "/healthz";
constexpr const char* kMetricsPath = "/metrics";

// 200 "ok" when the storage answers a trivial query, 503 with the reason when it does not.
Reply healthReply(RaceStore& store);
// 200 with every metric in the Prometheus text format.
Reply metricsReply(const Metrics& metrics);

}  // namespace service
