/*
 * The panel keeps no visibility flag of its own: shown() asks the display group, so whatever
 * changes the group's isVisible changes the answer too. The sound, vibration and camera state
 * comes in through show() and the three single-setting methods, while the player's choices go out
 * through the Actions callbacks given at construction.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/focus_ring.h"
#include "engine/runtime.h"

namespace racing {

// The panel over a paused race: continue, sound and vibration toggles, camera zoom, end race.
class PausePanel {
public:
    struct Actions {
        // Calling an empty std::function throws std::bad_function_call, so an action that gets
        // called needs a target.
        std::function<void()> resume, toggleSound, toggleVibration, nextCamera, endRace;
    };

    PausePanel(engine::Group& parent, engine::Runtime& rt, engine::Owner owner, Actions actions);

    void show(bool soundOn, bool vibeOn, int camera);
    void hide();
    void showSound(bool on);
    void showVibration(bool on);
    void showCamera(int camera);
    bool shown() const { return group_->isVisible; }

private:
    std::vector<std::shared_ptr<engine::Image>> button(float x, float y, std::vector<std::string> pictures,
                                                       std::function<void()> tap);

    std::shared_ptr<engine::Group> group_;
    std::shared_ptr<engine::Image> soundOff_, vibeOff_;
    std::shared_ptr<engine::Image> cameras_[3];
    engine::FocusRing focus_;
};

}  // namespace racing
