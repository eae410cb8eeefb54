#include "app/first_run.h"

#include <algorithm>

#include "game/settings_table.h"
#include "game/stored_settings.h"

namespace app {

namespace {

// Each rule's trigger is the first key of the first declaration that the rule stores.
void applyRule(engine::StorageBox& scores, int rule) {
    std::vector<game::SettingKey> keys;
    for (const game::Setting* setting : game::allSettings())
        if (setting->firstRunRule == rule)
            for (game::SettingKey& key : setting->keys()) keys.push_back(std::move(key));
    if (keys.empty()) return;
    // A trigger row that holds a bad value is still there: its group keeps what the player has.
    const std::string& trigger = keys.front().name;
    if (scores.contains(trigger) || scores.unreadableRows().contains(trigger)) return;
    for (const game::SettingKey& key : keys) game::store(scores, key, *key.firstRunValue());
}

}  // namespace

void applyFirstRunRules(engine::StorageBox& scores) {
    int lastRule = 0;
    for (const game::Setting* setting : game::allSettings()) lastRule = std::max(lastRule, setting->firstRunRule);
    for (int rule = 1; rule <= lastRule; ++rule) applyRule(scores, rule);
}

}  // namespace app
