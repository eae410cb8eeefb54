#pragma once
#include <memory>

#include "game/game_scene.h"
#include "racing/pause_panel.h"
#include "racing/race_controls.h"
#include "racing/race_hud.h"
#include "racing/race_settings.h"
#include "racing/speed_readout.h"
#include "race/race.h"
#include "racing/track_view.h"

namespace racing {

// The race against computer cars, scene `game`: it builds the race from the stored settings,
// runs it one tick a frame, draws it, plays its sounds, and when the player has finished
// stores the result record and the best lap and hands over through the ad break.
class RaceScene : public game::GameScene {
public:
    explicit RaceScene(game::Game& game);

    const race::Race& race() const { return *race_; }
    const TrackView& trackView() const { return *track_; }
    RaceHud& hud() { return *hud_; }
    const SpeedReadout& speedReadout() const { return *speed_; }

protected:
    // The same race scene for a race built from other settings (the online race), which then
    // ends in its own way through the three hooks below.
    RaceScene(game::Game& game, RaceSettings settings);

    // The player has crossed the line for the last time; the race ends 3 seconds later.
    virtual void playerFinished();
    // Stores the result and hands over through the ad break.
    virtual void endRace();
    // The pause panel's End race: straight to the menu, nothing stored.
    virtual void quitRace();
    // A new best lap on this track: flags it for the results and stores it (saved with the result).
    void keepNewBestLap();
    void removeStuff();

    RaceSettings settings_;
    std::unique_ptr<race::Race> race_;
    std::unique_ptr<TrackView> track_;
    std::unique_ptr<TrackMap> map_;
    std::unique_ptr<RaceHud> hud_;
    std::unique_ptr<SpeedReadout> speed_;
    std::unique_ptr<RaceControls> controls_;
    std::unique_ptr<PausePanel> panel_;

private:
    void frame();
    void react(const race::RaceEvent& event);
    void playOnce(engine::SoundId sound, int channel);
    void blink();
    void togglePause();
    void traceControls();  // one trace line whenever the player's steer or throttle changed

    engine::ListenerId frameListener_ = 0;
    bool ended_ = false;
    int tracedSteer_ = 0, tracedThrottle_ = 0;
};

}  // namespace racing
