#pragma once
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

// The control layout `ButConfig` names: 1 or 2, and 3 for any other number, not only for those in
// the stored range; a value that is not a number is the first-run layout.
int controlLayout(const engine::StorageBox& box);

}  // namespace game
