#pragma once
#include <optional>

#include "engine/runtime.h"
#include "engine/storage_box.h"

namespace app {

// How the window opens: the stored size, place, full screen and vsync.
void applyStoredWindow(const engine::StorageBox& scores, engine::RuntimeOptions& options);

// Keeps the window's windowed place and size, and whether it is full screen (F11 included), in
// the box, so that the next run opens the window as this one left it. It looks twice a second
// and whenever remember() is called (at the end of the run); it saves only what changed.
class WindowMemory {
public:
    WindowMemory(engine::Runtime& rt, engine::StorageBox& scores);
    ~WindowMemory();
    WindowMemory(const WindowMemory&) = delete;
    WindowMemory& operator=(const WindowMemory&) = delete;
    void remember();

private:
    engine::Runtime& rt_;
    engine::StorageBox& scores_;
    std::optional<engine::ListenerId> looking_;
};

}  // namespace app
