#pragma once
#include <nlohmann/json.hpp>

#include "engine/storage_box.h"

namespace app {

// The whole box as one JSON object, keys to typed values (whole numbers without a decimal part).
nlohmann::json boxToJson(const engine::StorageBox& scores);

}  // namespace app
