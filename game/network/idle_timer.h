#pragma once
#include "engine/runtime.h"

namespace online {

// Whether the screen may dim and the computer sleep (the idle timer) while the player waits for a
// long transfer. Traces "idle timer on" or "idle timer off".
void setIdleTimer(engine::Runtime& rt, bool on);

}  // namespace online
