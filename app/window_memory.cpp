/*
 * Fills the runtime options from the window rows of the storage box, and during the run writes the
 * live window's size, place and full-screen state back to them. WindowMemory's frame listener
 * calls remember() on ticks divisible by fifteen, which compares each value with its row and saves
 * once if one was stored.
 */
#include "app/window_memory.h"

#include "engine/window.h"
#include "game/stored_settings.h"

namespace app {

namespace {

constexpr int64_t kTicksBetweenLooks = 15;

// Stores `value` under `key` unless the box holds it already; true when it stored.
bool storeChanged(engine::StorageBox& scores, const game::SettingKey& key, const engine::BoxValue& value) {
    if (scores.retrieve(key.name) == value) return false;
    return game::store(scores, key, value);
}

}  // namespace

void applyStoredWindow(const engine::StorageBox& scores, engine::RuntimeOptions& options) {
    using namespace game::settings;
    options.windowWidth = static_cast<int>(game::wholeSetting(scores, WindowWidth));
    options.windowHeight = static_cast<int>(game::wholeSetting(scores, WindowHeight));
    auto x = game::storedWhole(scores, WindowX), y = game::storedWhole(scores, WindowY);
    // The place is taken only as a pair: with x stored as 100 and no y, both options keep the
    // values they came with.
    if (x && y) {
        options.windowX = static_cast<int>(*x);
        options.windowY = static_cast<int>(*y);
    }
    options.fullscreen = game::flagSetting(scores, FullScreen);
    options.vsync = game::flagSetting(scores, VSync);
}

WindowMemory::WindowMemory(engine::Runtime& rt, engine::StorageBox& scores) : rt_(rt), scores_(scores) {
    if (rt_.headless()) return;
    looking_ = rt_.onFrame([this] {
        if (rt_.clock.tick() % kTicksBetweenLooks == 0) remember();
    });
}

WindowMemory::~WindowMemory() {
    // The listener captures `this`, so it must go before the object does; a headless run
    // registered none.
    if (looking_) rt_.removeListener(*looking_);
}

void WindowMemory::remember() {
    if (rt_.headless()) return;
    bool changed = storeChanged(scores_, game::settings::FullScreen, rt_.fullscreen());
    if (auto placement = rt_.windowPlacement()) {
        // `|=` runs its right side even when `changed` is already true; with `||` a moved x would
        // keep y from being stored.
        changed |= storeChanged(scores_, game::settings::WindowX, static_cast<double>(placement->x));
        changed |= storeChanged(scores_, game::settings::WindowY, static_cast<double>(placement->y));
        changed |= storeChanged(scores_, game::settings::WindowWidth, static_cast<double>(placement->width));
        changed |= storeChanged(scores_, game::settings::WindowHeight, static_cast<double>(placement->height));
    }
    if (changed) scores_.save();
}

}  // namespace app
