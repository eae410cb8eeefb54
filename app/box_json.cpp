/*
 * Copies the storage box into a JSON object, where each value's stored type picks its JSON type.
 */
#include "app/box_json.h"

#include <cmath>

namespace app {

nlohmann::json boxToJson(const engine::StorageBox& scores) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : scores.all()) {
        if (auto* b = std::get_if<bool>(&value)) out[key] = *b;
        else if (auto* s = std::get_if<std::string>(&value)) out[key] = *s;
        else {
            double d = std::get<double>(value);
            // 3.0 goes out as 3 and 2.5 stays 2.5; the size limit keeps the cast within int64_t.
            if (d == std::floor(d) && std::fabs(d) < 9e15) out[key] = static_cast<int64_t>(d);
            else out[key] = d;
        }
    }
    return out;
}

}  // namespace app
