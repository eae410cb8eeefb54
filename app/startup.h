#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/game.h"

namespace app {

// Start-up, run once per launch before the first scene: sounds, the storage box and its first-run
// defaults, the session globals' start values, the country check, the back-key handler.
// `presets` are stored (and saved) after the first-run rules, before any scene is built.
// The box opens read-only when the disk cannot take it; every row the game cannot use is logged.
// Throws std::runtime_error when the storage box cannot be read at all.
std::unique_ptr<engine::StorageBox> openScores(const game::Config& config);
void startUp(game::Game& game, const std::vector<std::pair<std::string, engine::BoxValue>>& presets);

}  // namespace app
