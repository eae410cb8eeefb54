#pragma once
#include "engine/display.h"
#include "engine/runtime.h"

namespace engine {

// The modal busy indicator: a dim over the whole screen that swallows touches, taps and text, and
// a spinner turning on the virtual clock. It is a plain switch, not a counter: showing it twice
// and hiding it once hides it. While it is up it also swallows keys, except the back and menu
// keys (a scene stays leavable while it waits for an answer) and the volume keys. An alert always
// sits above it and keeps the keys. Traces "busy on" and "busy off" when the state changes.
void setBusy(Runtime& rt, bool busy);
bool busyShown(Runtime& rt);

// Whether a widget below the modal layers may take keyboard, text or wheel input now: it is on the
// stage and shown, and neither an alert nor the busy indicator is up.
bool takesInput(Runtime& rt, const DisplayObject& widget);

}  // namespace engine
