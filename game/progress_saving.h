#pragma once
#include <string>

#include "engine/storage_box.h"
#include "game/game.h"

namespace game {

// How loudly a refused save is told.
enum class SaveKind {
    Progress,  // coins, cars, results: every refusal shows its alert
    Setting,   // options and choices: the alert is shown once until a save succeeds again
};

// Saves the box. When the disk refuses, the new values stay in memory (the game goes on showing
// and using them) and the next save that succeeds writes them all; the player is told why in an
// alert, never two at once, and the run is traced "save refused". Returns whether it is on disk.
bool saveProgress(Game& game, SaveKind kind = SaveKind::Progress);

// Why the box cannot be written, in the player's words: "the disk is full", ...
std::string refusalReason(const engine::StorageBox& box);

// Said once at start-up when the box opened read-only or its first save was refused.
void tellWhenProgressCannotBeSaved(Game& game);

}  // namespace game
