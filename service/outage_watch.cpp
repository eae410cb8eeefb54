/*
 * Turns callers away while the storage is out, apart from one try every 500 ms. Callers report
 * each result through failed or worked, which log only when the state changes.
 */
#include "service/outage_watch.h"

#include "service/log.h"

namespace service {

bool OutageWatch::stayAway() {
    std::lock_guard lock(mutex_);
    if (!out_) return false;
    const auto now = Clock::now();
    if (now - lastTry_ < kProbeEvery) return true;
    // Set under the same lock as the check, so of several callers arriving together only one gets
    // to try.
    lastTry_ = now;
    return false;
}

void OutageWatch::failed(const std::string& why) {
    std::lock_guard lock(mutex_);
    // Counts the pause from the failure, not from the start of a slow try.
    lastTry_ = Clock::now();
    if (out_) return;
    out_ = true;
    logLine(Severity::Error, storage_ + " is out of reach, answering 503 until it is back: " + why);
}

bool OutageWatch::out() {
    std::lock_guard lock(mutex_);
    return out_;
}

void OutageWatch::worked() {
    std::lock_guard lock(mutex_);
    if (!out_) return;
    out_ = false;
    logLine(Severity::Notice, storage_ + " is back");
}

}  // namespace service
