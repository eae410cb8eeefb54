#pragma once
#include "engine/storage_box.h"

namespace app {

// Fills every missing setting with its first-run default. Each rule looks at its trigger key only:
// when the trigger is present the rule stores nothing, even if other keys of its group are missing.
// Does not save; start-up saves once afterwards.
void applyFirstRunRules(engine::StorageBox& scores);

}  // namespace app
