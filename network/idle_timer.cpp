#include "network/idle_timer.h"

#include "engine/system.h"

namespace network {

namespace {

bool idleTimerIsOn = true;  // the device's own setting: one for the whole run

}  // namespace

bool idleTimerOn() { return idleTimerIsOn; }

void setIdleTimer(engine::Runtime& rt, bool on) {
    idleTimerIsOn = on;
    rt.trace(on ? "idle timer on" : "idle timer off");
    if (rt.headless()) return;
    engine::allowScreenSaver(on);
}

}  // namespace network
