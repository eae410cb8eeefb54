#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/control_bindings.h"

namespace racing {

// The driving controls held down by keys, gamepad buttons and touches. A control is held while any
// key, button or touch on it is held. Steer is +1 (right) or -1 (left) from the most recently
// pressed steering control still held, 0 when none is; throttle likewise 1 (accelerate) or -1
// (brake), 0 when neither is.
class HeldControls {
public:
    // `source` names what holds it ("key Right", "pad a", "touch 3"); pressing it again while held
    // changes nothing.
    void press(const std::string& source, game::Control control);
    void release(const std::string& source);
    void releaseWhere(const std::function<bool(const std::string& source)>& which);

    // Without `touches`, only what keys and buttons hold counts.
    int steer(bool touches = true) const;
    int throttle() const;

private:
    struct Held {
        std::string source;
        game::Control control;
    };
    std::vector<Held> held_;  // in the order pressed
};

}  // namespace racing
