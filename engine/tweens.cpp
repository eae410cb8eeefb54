/*
 * Moves display objects' properties towards their targets, one step per update(). to() records an
 * entry with its start time; update() reads the clock, blends each running entry and removes the
 * finished ones. The cancel calls only mark entries as done, so count() has to skip those that
 * wait in entries_ for the next update().
 */
#include "engine/tweens.h"

#include <algorithm>

namespace engine {

TweenId Tweens::to(const std::shared_ptr<DisplayObject>& object, TweenTo target, Owner owner) {
    TweenId id = next_++;
    entries_.push_back({id, object, std::move(target), clock_.ms(), owner, std::nullopt});
    return id;
}

void Tweens::cancel(TweenId id) {
    for (auto& e : entries_)
        if (e.id == id) e.done = true;
}

void Tweens::cancelFor(const DisplayObject* object) {
    for (auto& e : entries_)
        if (e.object.lock().get() == object) e.done = true;
}

void Tweens::cancelOwnedBy(Owner owner) {
    for (auto& e : entries_)
        if (e.owner == owner) e.done = true;
}

size_t Tweens::count() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e.done; }));
}

void Tweens::update() {
    double now = clock_.ms();
    // Callbacks run last because one may call to(), whose push_back can move entries_ and leave
    // the reference e dangling.
    std::vector<std::function<void()>> completions;
    size_t n = entries_.size();  // tweens started by completions begin next frame
    for (size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (e.done) continue;
        auto object = e.object.lock();
        if (!object) {
            // A vanished object ends its tween without calling onComplete.
            e.done = true;
            continue;
        }
        double elapsed = now - e.startMs - e.target.delay;
        if (elapsed < 0) continue;
        if (!e.from) e.from = Start{object->x, object->y, object->alpha, object->xScale, object->yScale, object->rotation};
        // Started at 1000 with delay 200 and time 500, a tween has elapsed 250 and t 0.5 at 1450.
        // A time of 0 or less finishes at once instead of being divided by.
        double t = e.target.time <= 0 ? 1.0 : std::min(1.0, elapsed / e.target.time);
        // The curve is skipped at the end, so the object lands on its target whatever the curve
        // returns for 1.
        float p = static_cast<float>(t >= 1.0 ? 1.0 : e.target.easing(t));
        auto blend = [p](float from, const std::optional<float>& to, float& out) {
            if (to) out = from + (*to - from) * p;
        };
        blend(e.from->x, e.target.x, object->x);
        blend(e.from->y, e.target.y, object->y);
        blend(e.from->alpha, e.target.alpha, object->alpha);
        blend(e.from->xScale, e.target.xScale, object->xScale);
        blend(e.from->yScale, e.target.yScale, object->yScale);
        blend(e.from->rotation, e.target.rotation, object->rotation);
        if (t >= 1.0) {
            e.done = true;
            if (e.target.onComplete) completions.push_back(std::move(e.target.onComplete));
        }
    }
    std::erase_if(entries_, [](auto& e) { return e.done; });
    for (auto& complete : completions) complete();
}

}  // namespace engine
