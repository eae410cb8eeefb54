#pragma once
#include "engine/runtime.h"

namespace network {

// Whether the screen may dim and the computer sleep (the idle timer) while the player waits for a
// long transfer. Traces "idle timer on" or "idle timer off".
void setIdleTimer(engine::Runtime& rt, bool on);
// Whether the idle timer is on, as the last call left it; it is on from the start of a run.
bool idleTimerOn();

}  // namespace network
