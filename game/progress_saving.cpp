/*
 * Saves the game's box and tells the player when the disk refuses. Two flags in Game steer the
 * alerts: `saveAlertShown` keeps a second one from opening over the first, and `toldRefusal`
 * quiets refused setting saves until `saveProgress` succeeds again.
 */
#include "game/progress_saving.h"

#include "engine/alert.h"

namespace game {

namespace {

constexpr const char* kTitle = "Progress Not Saved";

void tell(Game& game, const std::string& message) {
    if (game.saveAlertShown) return;
    game.saveAlertShown = true;
    // The flag is cleared only when the alert is answered. The callback holds `game` by reference,
    // so the game must outlive the alert.
    engine::showAlert(game.rt, kTitle, message, {"OK"}, [&game](int) { game.saveAlertShown = false; });
}

}  // namespace

std::string refusalReason(const engine::StorageBox& box) {
    if (!box.lastRefusal()) return "the disk refused it";
    switch (box.lastRefusal()->trouble) {
    case engine::WriteTrouble::DiskFull: return "the disk is full";
    case engine::WriteTrouble::ReadOnly: return "the data folder is read-only";
    case engine::WriteTrouble::Other: break;
    }
    return "the disk refused it";
}

bool saveProgress(Game& game, SaveKind kind) {
    if (game.scores.save()) {
        game.toldRefusal = false;
        return true;
    }
    game.rt.trace("save refused " + refusalReason(game.scores));
    // The trace above is still written for a setting that stays quiet.
    if (kind == SaveKind::Setting && game.toldRefusal) return false;
    game.toldRefusal = true;
    tell(game, "Your progress could not be saved: " + refusalReason(game.scores) +
                   ". The game keeps it and tries again at the next save and when you change screens.");
    return false;
}

void tellWhenProgressCannotBeSaved(Game& game) {
    if (game.scores.writable() && !game.scores.lastRefusal()) return;
    // Having been told here, the player gets no second alert from the first refused setting save.
    game.toldRefusal = true;
    game.rt.trace("box read-only " + refusalReason(game.scores));
    tell(game, "Your progress cannot be saved: " + refusalReason(game.scores) +
                   ". You can play; the game saves as soon as the disk allows.");
}

}  // namespace game
