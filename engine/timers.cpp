/*
 * Keeps timers in one list and runs the due ones in the order they were added. Cancelling only
 * marks an entry; update() erases the marked ones last, after the actions have run.
 */
#include "engine/timers.h"

#include <algorithm>

namespace engine {

TimerId Timers::after(double ms, std::function<void()> action, Owner owner) {
    return every(ms, std::move(action), 1, owner);
}

TimerId Timers::every(double ms, std::function<void()> action, int times, Owner owner) {
    TimerId id = next_++;
    entries_.push_back({id, clock_.ms() + ms, ms, times, std::move(action), owner});
    return id;
}

void Timers::cancel(TimerId id) {
    for (auto& e : entries_)
        if (e.id == id) e.cancelled = true;
}

void Timers::cancelOwnedBy(Owner owner) {
    for (auto& e : entries_)
        if (e.owner == owner) e.cancelled = true;
}

bool Timers::pending(TimerId id) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](auto& e) { return e.id == id && !e.cancelled; });
}

size_t Timers::count() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e.cancelled; }));
}

void Timers::update() {
    // Actions may add or cancel timers; only those present now are considered, by their ids.
    std::vector<TimerId> due;
    // The small margin keeps floating-point rounding from delaying a timer by a frame.
    double now = clock_.ms() + 1e-6;
    for (auto& e : entries_)
        if (!e.cancelled && e.due <= now) due.push_back(e.id);
    for (TimerId id : due) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](auto& e) { return e.id == id; });
        if (it == entries_.end() || it->cancelled) continue;
        // A copy, since an action that adds a timer may reallocate entries_ and destroy the one
        // running.
        auto action = it->action;
        if (it->remaining == 1) {
            it->cancelled = true;
        } else {
            if (it->remaining > 1) --it->remaining;
            it->due += std::max(it->period, 1.0);
            // Missed periods are skipped, not caught up: with period 100, due 100 and now 350, due
            // becomes 200, then 450.
            if (it->due <= now) it->due = now + it->period;
        }
        action();
    }
    std::erase_if(entries_, [](auto& e) { return e.cancelled; });
}

}  // namespace engine
