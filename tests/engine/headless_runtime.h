#pragma once
#include <memory>

#include "engine/runtime.h"

// A runtime on the headless backend: no window, no sound device, the virtual clock.
inline std::unique_ptr<engine::Runtime> headlessRuntime() {
    engine::RuntimeOptions options;
    options.headless = true;
    options.assetRoot = CT2_ASSET_DIR;
    return std::make_unique<engine::Runtime>(options);
}
