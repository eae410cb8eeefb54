#include "service/operations.h"

#include <iostream>

namespace service {

Reply healthReply(RaceStore& store) {
    try {
        store.ping();
        return {200, "ok\n", {{"Cache-Control", "no-store"}}};
    } catch (const StoreError& failure) {
        std::cerr << "healthz: storage does not answer: " << failure.what() << '\n';
        return {503, "storage does not answer\n", {{"Cache-Control", "no-store"}}};
    }
}

Reply metricsReply(const Metrics& metrics) {
    return {200, metrics.render(), {{"Cache-Control", "no-store"}}};
}

}  // namespace service
