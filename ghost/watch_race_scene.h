#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "game/menu_screen.h"
#include "racing/track_view.h"
#include "ghost/ghost_crossings.h"
#include "ghost/name_tag.h"

namespace ghost {

// `watchrace` for the session as it stands: the chosen challenge's race watched, or, when it cannot be
// raced, the "Race Error" alert over the online lobby, as the race itself would answer.
std::unique_ptr<engine::Scene> openWatchRace(game::Game& game);

// Watching a recorded race before racing it: the recorded car alone on its track, on the grid
// spot it raced from, followed by the race's camera at the stored zoom, with its player's name
// over it. Pause and speeds of 0.5x, 1x and 2x; the top bar shows the lap and the race time as
// the race counts them, from the car's own line crossings; P pauses and 1 to 3 choose the speed
// from the keyboard. "Race it" opens the online race
// settings; Back and the back key lead to where the race was chosen (`challenge.backScene`). The screen
// does not dim while the race is watched; leaving by Back lets it dim again.
// Traces "watch speed <n>x", "watch paused", "watch resumed" and "watch finished <time>".
class WatchRaceScene : public game::MenuScreen {
public:
    WatchRaceScene(game::Game& game, const race::Recording& recording);

    // Racing ticks of the recording watched so far; 0 on the grid.
    double watchedTicks() const { return watched_; }
    bool paused() const { return paused_; }
    double speed() const;
    // Where the recorded car is shown after the last tick.
    race::Pose carPose() const { return poseAt(watched_); }

private:
    void tick();
    void chooseSpeed(std::size_t index);
    void togglePause();
    void showReadouts();
    race::Pose poseAt(double ticks) const;
    int lapsBegun(int tick) const;

    GhostStart start_;
    std::vector<race::Pose> path_;
    GhostCrossings crossings_;
    std::unique_ptr<racing::TrackView> track_;
    std::unique_ptr<racing::TrackMap> map_;
    std::optional<NameTag> nameTag_;
    float zoom_ = 1;

    std::shared_ptr<engine::Text> lap_, time_;
    std::shared_ptr<engine::Image> pauseButton_;
    std::vector<std::shared_ptr<engine::Image>> speedButtons_;
    std::size_t speed_ = 1;
    bool paused_ = false;
    bool finished_ = false;
    double watched_ = 0;
};

}  // namespace ghost
