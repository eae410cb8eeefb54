#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/clock.h"
#include "engine/display.h"
#include "engine/easing.h"
#include "engine/owner.h"

namespace engine {

using TweenId = uint64_t;

// Where a tween takes an object. Properties left empty are not touched.
struct TweenTo {
    std::optional<float> x, y, alpha, xScale, yScale, rotation;
    double time = 500;  // ms
    double delay = 0;   // ms before it starts; start values are taken when it starts
    easing::Curve easing = easing::linear;
    std::function<void()> onComplete;
};

class Tweens {
public:
    explicit Tweens(const Clock& clock) : clock_(clock) {}

    TweenId to(const std::shared_ptr<DisplayObject>& object, TweenTo target, Owner owner = nullptr);
    void cancel(TweenId id);
    void cancelFor(const DisplayObject* object);
    void cancelOwnedBy(Owner owner);
    size_t count() const;

    void update();

private:
    struct Start {
        float x, y, alpha, xScale, yScale, rotation;
    };
    struct Entry {
        TweenId id;
        std::weak_ptr<DisplayObject> object;
        TweenTo target;
        double startMs;
        Owner owner;
        std::optional<Start> from;
        bool done = false;
    };
    const Clock& clock_;
    std::vector<Entry> entries_;
    TweenId next_ = 1;
};

}  // namespace engine
