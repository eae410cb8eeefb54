#pragma once
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/storage_box.h"
#include "game/settings_table.h"

namespace game {

// Stored keys read through their declarations. A value that is absent, of another type or outside
// the declared range reads as the key's first-run value; the stored* forms give nothing when the
// key has no first-run value either, the others are for keys that always have one.
std::optional<int64_t> storedWhole(const engine::StorageBox& box, const SettingKey& key);
std::optional<double> storedNumber(const engine::StorageBox& box, const SettingKey& key);
std::optional<bool> storedFlag(const engine::StorageBox& box, const SettingKey& key);
std::optional<std::string> storedText(const engine::StorageBox& box, const SettingKey& key);

int64_t wholeSetting(const engine::StorageBox& box, const SettingKey& key);
double numberSetting(const engine::StorageBox& box, const SettingKey& key);
bool flagSetting(const engine::StorageBox& box, const SettingKey& key);
std::string textSetting(const engine::StorageBox& box, const SettingKey& key);

// Stores `value` under `key` in the form the game reads it back: as it is when the declaration
// accepts it, as its whole part where the key reads a fraction that way (a balance's whole coins).
// Any other value is refused, as the box refuses a number that is not finite: the key keeps what
// it holds, one line on stderr names the key and what it takes, and the answer is false. Storing
// such a value and reading the first-run value back instead would hide the fault that wrote it.
bool store(engine::StorageBox& box, const SettingKey& key, const engine::BoxValue& value);
template <std::integral Whole>
    requires(!std::same_as<Whole, bool>)
bool store(engine::StorageBox& box, const SettingKey& key, Whole value) {
    return store(box, key, engine::BoxValue(static_cast<double>(value)));
}
inline bool store(engine::StorageBox& box, const SettingKey& key, const char* text) {
    return store(box, key, engine::BoxValue(std::string(text)));
}

// A key named on the command line: through its declaration when the game declares one, and as
// given otherwise, so that tools and tests can set up any box.
bool storeNamed(engine::StorageBox& box, const std::string& name, const engine::BoxValue& value);

// The control layout `ButConfig` names: 1 or 2, and 3 for any other number, not only for those in
// the stored range; a value that is not a number is the first-run layout.
int controlLayout(const engine::StorageBox& box);

}  // namespace game
