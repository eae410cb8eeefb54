#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/clock.h"
#include "engine/owner.h"

namespace engine {

using TimerId = uint64_t;

// One-shot and repeating timers on the virtual clock. A timer fires at most once per frame.
class Timers {
public:
    explicit Timers(const Clock& clock) : clock_(clock) {}

    TimerId after(double ms, std::function<void()> action, Owner owner = nullptr);
    // Repeats every `ms`; `times` = 0 repeats until cancelled.
    TimerId every(double ms, std::function<void()> action, int times = 0, Owner owner = nullptr);
    void cancel(TimerId id);
    void cancelOwnedBy(Owner owner);
    bool pending(TimerId id) const;
    size_t count() const;

    void update();  // fires the timers that are due

private:
    struct Entry {
        TimerId id;
        double due;
        double period;
        int remaining;  // 0 = forever
        std::function<void()> action;
        Owner owner;
        bool cancelled = false;
    };
    const Clock& clock_;
    std::vector<Entry> entries_;
    TimerId next_ = 1;
};

}  // namespace engine
