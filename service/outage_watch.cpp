/*
 * Keeps one in-or-out state for a storage under a mutex: failed() opens an outage, worked() closes
 * it, and stayAway() lets a probe through once 500 ms have passed since the last try.
 */
#include "service/outage_watch.h"

#include <iostream>

namespace service {

bool OutageWatch::stayAway() {
    std::lock_guard lock(mutex_);
    if (!out_) return false;
    const auto now = Clock::now();
    if (now - lastTry_ < kProbeEvery) return true;
    // Stamped under the lock, so concurrent callers see it and stay away.
    lastTry_ = now;
    return false;
}

void OutageWatch::failed(const std::string& why) {
    std::lock_guard lock(mutex_);
    lastTry_ = Clock::now();
    if (out_) return;
    out_ = true;
    std::string firstLine = why.substr(0, why.find('\n'));
    std::cerr << storage_ << " is out of reach, answering 503 until it is back: " << firstLine << std::endl;
}

void OutageWatch::worked() {
    std::lock_guard lock(mutex_);
    if (!out_) return;
    out_ = false;
    std::cerr << storage_ << " is back" << std::endl;
}

}  // namespace service
