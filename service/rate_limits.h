#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace service {

// 0 switches a limit off.
struct RateLimitSettings {
    int64_t signupsPerAddressPerHour = 30;
    int64_t createsPerAccountPerHour = 60;
    int64_t createsPerAddressPerHour = 240;
    int64_t recordingBytesPerAccountPerDay = 16 * 1024 * 1024;
    // Fastest-first pages far from the start: an address may be given a budget of them (off by
    // default, now that they are found from the counts of races by time).
    int64_t deepPagesPerAddressPerMinute = 0;
};

// A request over a limit: the seconds until it would be taken, and which limit it passed, for the
// player to read ("sign-ups from this address this hour").
struct LimitHit {
    int64_t waitSeconds = 0;
    const char* limit = "";
};

// How many sign-ups and published races each client address and account has had in the current
// hour (and recording bytes in the current day). Counted in this process only: several processes
// sharing one database each need their share of the limits.
class RateLimits {
public:
    using Clock = std::function<int64_t()>;  // seconds
    explicit RateLimits(RateLimitSettings settings, Clock clock = nullptr);

    // Each take either counts the request and answers nothing, or counts nothing and answers the
    // limit it passed.
    std::optional<LimitHit> takeSignup(const std::string& address);
    std::optional<LimitHit> takeCreate(int64_t accountId, const std::string& address, int64_t recordingBytes);
    std::optional<LimitHit> takeDeepPage(const std::string& address);
    // Undoes a take whose request then failed.
    void returnSignup(const std::string& address);
    void returnCreate(int64_t accountId, const std::string& address, int64_t recordingBytes);

private:
    // Counts that all start again from 0 every `seconds`.
    struct Window {
        explicit Window(int64_t seconds) : seconds(seconds) {}
        int64_t seconds;
        int64_t start = 0;
        std::map<std::string, int64_t> counts;
    };
    // Seconds until the window starts again when `amount` more would pass `limit`.
    std::optional<int64_t> over(Window& window, const std::string& key, int64_t amount, int64_t limit, int64_t now);
    static void add(Window& window, const std::string& key, int64_t amount);

    const RateLimitSettings settings_;
    Clock clock_;
    std::mutex mutex_;
    Window signupsByAddress_{3600}, createsByAccount_{3600}, createsByAddress_{3600}, bytesByAccount_{86400};
    Window deepPagesByAddress_{60};
};

}  // namespace service
