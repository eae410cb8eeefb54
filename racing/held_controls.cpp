/*
 * Keeps the held sources in press order and reads them from the back, so the latest press wins and
 * releasing it brings back an earlier one still held.
 */
#include "racing/held_controls.h"

#include <algorithm>

namespace racing {

using game::Control;

void HeldControls::press(const std::string& source, Control control) {
    // A repeated press must not move the source to the back, where it would override controls
    // pressed since.
    for (const Held& h : held_)
        if (h.source == source) return;
    held_.push_back({source, control});
}

void HeldControls::release(const std::string& source) {
    std::erase_if(held_, [&](const Held& h) { return h.source == source; });
}

void HeldControls::releaseWhere(const std::function<bool(const std::string&)>& which) {
    std::erase_if(held_, [&](const Held& h) { return which(h.source); });
}

int HeldControls::steer(bool touches) const {
    for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
        // Touches are recognised by this source prefix, including its space.
        if (!touches && it->source.starts_with("touch ")) continue;
        if (it->control == Control::SteerRight) return 1;
        if (it->control == Control::SteerLeft) return -1;
    }
    return 0;
}

int HeldControls::throttle() const {
    for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
        if (it->control == Control::Accelerate) return 1;
        if (it->control == Control::Brake) return -1;
    }
    return 0;
}

}  // namespace racing
