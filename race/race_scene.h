#pragma once
#include <memory>

#include "app/game_scene.h"
#include "race/pause_panel.h"
#include "race/race_controls.h"
#include "race/race_hud.h"
#include "race/race_settings.h"
#include "race/sim/race.h"
#include "race/track_view.h"

namespace race {

// The race against computer cars, scene `game`: it builds the race from the stored settings,
// runs it one tick a frame, draws it, plays its sounds, and when the player has finished
// stores the result record and the best lap and hands over through the ad break.
class RaceScene : public app::GameScene {
public:
    explicit RaceScene(app::Game& game);

    const Race& race() const { return *race_; }

private:
    void frame();
    void react(const RaceEvent& event);
    void playOnce(engine::SoundId sound, int channel);
    void blink();
    void togglePause();
    void playerFinished();
    void endRace();
    void removeStuff();

    RaceSettings settings_;
    std::unique_ptr<Race> race_;
    std::unique_ptr<TrackView> track_;
    std::unique_ptr<TrackMap> map_;
    std::unique_ptr<RaceHud> hud_;
    std::unique_ptr<RaceControls> controls_;
    std::unique_ptr<PausePanel> panel_;
    engine::ListenerId frameListener_ = 0;
    bool ended_ = false;
};

}  // namespace race
