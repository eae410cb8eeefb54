/*
 * Reads and writes box values under the rules of each key's declaration. The stored* reads pass
 * through validValue, which chooses between the stored and the first-run value, and validAs, which
 * unpacks the result; the *Setting forms add required, which throws when there is neither. Writes
 * meet the same readable check, so what is stored can be read back.
 */
#include "game/stored_settings.h"

#include <iostream>
#include <stdexcept>

namespace game {

namespace {

// The box is const here: a value that fails the check stays in it, and the first-run value is only
// returned, not written over it.
std::optional<engine::BoxValue> validValue(const engine::StorageBox& box, const SettingKey& key) {
    std::optional<engine::BoxValue> stored = box.retrieve(key.name);
    if (!stored) return key.firstRunValue();
    if (std::optional<engine::BoxValue> readable = key.setting->readable(*stored)) return readable;
    return key.firstRunValue();
}

template <typename T>
std::optional<T> validAs(const engine::StorageBox& box, const SettingKey& key) {
    std::optional<engine::BoxValue> value = validValue(box, key);
    if (!value) return std::nullopt;
    // std::get does not convert: it throws when the value holds another type than T, so a key must
    // be read with the form that fits its declared type.
    return std::get<T>(*value);
}

template <typename T>
T required(const std::optional<T>& value, const SettingKey& key) {
    if (!value) throw std::logic_error("the stored key " + key.name + " has no first-run value");
    return *value;
}

}  // namespace

std::optional<int64_t> storedWhole(const engine::StorageBox& box, const SettingKey& key) {
    // The box holds numbers as double; the cast drops any fraction towards zero.
    if (auto n = validAs<double>(box, key)) return static_cast<int64_t>(*n);
    return std::nullopt;
}
std::optional<double> storedNumber(const engine::StorageBox& box, const SettingKey& key) {
    return validAs<double>(box, key);
}
std::optional<bool> storedFlag(const engine::StorageBox& box, const SettingKey& key) { return validAs<bool>(box, key); }
std::optional<std::string> storedText(const engine::StorageBox& box, const SettingKey& key) {
    return validAs<std::string>(box, key);
}

int64_t wholeSetting(const engine::StorageBox& box, const SettingKey& key) {
    return required(storedWhole(box, key), key);
}
double numberSetting(const engine::StorageBox& box, const SettingKey& key) { return required(storedNumber(box, key), key); }
bool flagSetting(const engine::StorageBox& box, const SettingKey& key) { return required(storedFlag(box, key), key); }
std::string textSetting(const engine::StorageBox& box, const SettingKey& key) { return required(storedText(box, key), key); }

bool store(engine::StorageBox& box, const SettingKey& key, const engine::BoxValue& value) {
    if (std::optional<engine::BoxValue> readable = key.setting->readable(value)) {
        box.store(key.name, std::move(*readable));
        return true;
    }
    std::cerr << "not stored: " << key.name << " takes " << describeValidValues(*key.setting) << "\n";
    return false;
}

bool storeNamed(engine::StorageBox& box, const std::string& name, const engine::BoxValue& value) {
    // A declared name ends here even when its value is refused; only undeclared names reach the
    // unchecked store below.
    if (std::optional<SettingKey> key = findSetting(name)) return store(box, *key, value);
    box.store(name, value);
    return true;
}

int controlLayout(const engine::StorageBox& box) {
    // Read straight from the box, because wholeSetting would turn a number outside the range into
    // the first-run layout instead of 3.
    const auto layout = box.number(std::string(settings::ButConfig.name));
    if (!layout) return static_cast<int>(wholeSetting(box, settings::ButConfig));
    return *layout == 1 ? 1 : *layout == 2 ? 2 : 3;
}

}  // namespace game
