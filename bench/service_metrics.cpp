// What counting costs the race service per answered request: Metrics::requestAnswered from one
// thread and from several at once (they share one lock), and rendering /metrics.

#include <benchmark/benchmark.h>

#include "service/metrics.h"

namespace {

service::Metrics& shared() {
    static service::Metrics metrics;
    return metrics;
}

void BM_RequestAnswered(benchmark::State& state) {
    service::Metrics& metrics = shared();
    for (auto _ : state) metrics.requestAnswered("/cindertrack2/getraces.php", 200, 0.0015);
}
BENCHMARK(BM_RequestAnswered)->Threads(1)->Threads(8)->UseRealTime();

void BM_RenderMetrics(benchmark::State& state) {
    service::Metrics metrics;
    for (const char* path : {"/cindertrack2/getraces.php", "/cindertrack2/create.php", "/healthz", "/other"})
        for (int status : {200, 400, 500}) metrics.requestAnswered(path, status, 0.02);
    for (auto _ : state) benchmark::DoNotOptimize(metrics.render());
}
BENCHMARK(BM_RenderMetrics);

}  // namespace

