/*
 * Counts requests and bytes per address or account in windows of fixed length and refuses what
 * would pass a limit. Each take checks first and counts after, under one lock, so two threads
 * cannot both get the last place. The matching return subtracts the same amounts when the request
 * came to nothing.
 */
#include "service/rate_limits.h"

#include <chrono>

namespace service {

namespace {

// A steady clock, so setting the system time neither stretches nor ends a window; only differences
// between its values mean anything.
int64_t secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

RateLimits::RateLimits(RateLimitSettings settings, Clock clock)
    : settings_(settings), clock_(clock ? std::move(clock) : Clock(secondsNow)) {}

// A window starts again at the first check after its end, not at a full hour. That reset comes
// before the test for a switched-off limit because requests are counted even then, and the counts
// would otherwise pile up. With a start of 1000, 3600 seconds and a full count, a check at 1600
// answers 1000 + 3600 - 1600 = 3000.
std::optional<int64_t> RateLimits::over(Window& window, const std::string& key, int64_t amount, int64_t limit, int64_t now) {
    if (now >= window.start + window.seconds) {
        window.start = now;
        window.counts.clear();
    }
    if (limit <= 0) return std::nullopt;
    const auto found = window.counts.find(key);
    const int64_t used = found == window.counts.end() ? 0 : found->second;
    if (used + amount <= limit) return std::nullopt;
    return window.start + window.seconds - now;
}

void RateLimits::add(Window& window, const std::string& key, int64_t amount) {
    int64_t& count = window.counts[key];
    count += amount;
    // A return may come after its window has started again; dropping a count of 0 or less keeps
    // that from leaving a credit of -1.
    if (count <= 0) window.counts.erase(key);
}

std::optional<LimitHit> RateLimits::takeSignup(const std::string& address) {
    std::lock_guard lock(mutex_);
    if (auto wait = over(signupsByAddress_, address, 1, settings_.signupsPerAddressPerHour, clock_()))
        return LimitHit{*wait, "sign-ups from this address this hour"};
    add(signupsByAddress_, address, 1);
    return std::nullopt;
}

std::optional<LimitHit> RateLimits::takeCreate(int64_t accountId, const std::string& address, int64_t recordingBytes) {
    std::lock_guard lock(mutex_);
    const int64_t now = clock_();
    const std::string account = std::to_string(accountId);
    if (auto wait = over(createsByAccount_, account, 1, settings_.createsPerAccountPerHour, now))
        return LimitHit{*wait, "races published by this account this hour"};
    if (auto wait = over(createsByAddress_, address, 1, settings_.createsPerAddressPerHour, now))
        return LimitHit{*wait, "races published from this address this hour"};
    if (auto wait = over(bytesByAccount_, account, recordingBytes, settings_.recordingBytesPerAccountPerDay, now))
        return LimitHit{*wait, "recording bytes published by this account today"};
    // Reached only when all three limits have room: counting any earlier would charge a request
    // that a later check refuses.
    add(createsByAccount_, account, 1);
    add(createsByAddress_, address, 1);
    add(bytesByAccount_, account, recordingBytes);
    return std::nullopt;
}

std::optional<LimitHit> RateLimits::takeDeepPage(const std::string& address) {
    std::lock_guard lock(mutex_);
    if (auto wait = over(deepPagesByAddress_, address, 1, settings_.deepPagesPerAddressPerMinute, clock_()))
        return LimitHit{*wait, "fastest-first pages from page 200 on from this address this minute"};
    // Which pages are deep is the caller's decision; each call here costs one.
    add(deepPagesByAddress_, address, 1);
    return std::nullopt;
}

void RateLimits::returnSignup(const std::string& address) {
    std::lock_guard lock(mutex_);
    add(signupsByAddress_, address, -1);
}

void RateLimits::returnCreate(int64_t accountId, const std::string& address, int64_t recordingBytes) {
    std::lock_guard lock(mutex_);
    const std::string account = std::to_string(accountId);
    add(createsByAccount_, account, -1);
    add(createsByAddress_, address, -1);
    add(bytesByAccount_, account, -recordingBytes);
}

}  // namespace service
