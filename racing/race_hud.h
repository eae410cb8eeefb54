#pragma once
#include <memory>
#include <vector>

#include "engine/display.h"
#include "engine/screen_shape.h"
#include "race/race.h"

namespace racing {

// The heads-up display over the track: the top bar with the pause icon, lap times, race clock,
// lap count and position; the standings column with helmets and flags; the start pictures,
// the finish flag and the target ring round the player's car.
class RaceHud {
public:
    // The edges of the screen that the standings and the top bar's ends keep to.
    RaceHud(engine::Group& hud, const race::Race& race, const engine::ScreenShape& screen);

    void update(const race::Race& race);          // clock, lap, position and helmets
    // Called every tick with where the player's car is drawn: the standings fade out while the
    // car is under them, so that they never hide it, and come back once it has left.
    void fadeStandingsOver(engine::Point car);
    void lapCompleted(const race::Race& race);    // last and best lap texts
    void clockStarted();                    // the pause icon comes alive
    void placeFilled(int place);            // shows the flag of that row
    void playerFinished(const race::Race& race);  // pause icon away, big flag, every row flag
    // A race run alone (the online race's create mode): no helmets, row labels, row flags or
    // "Position:" read-out.
    void hideStandings();
    // The helmet of computer car `index` (0..N-1) drawn at `alpha`, as its car is.
    void setComputerHelmetOpacity(int index, float alpha);

    std::shared_ptr<engine::Image> pauseIcon() const { return pauseIcon_; }
    std::shared_ptr<engine::Image> getReady() const { return getReady_; }
    std::shared_ptr<engine::Image> go() const { return go_; }
    std::shared_ptr<engine::Image> targetRing() const { return target_; }
    const engine::Text& lapText() const { return *lap_; }

private:
    static std::shared_ptr<engine::Text> barText(engine::Group& parent, const std::string& text, float y);
    void keepCentre(engine::Text& text, const std::string& value, float centre);

    std::shared_ptr<engine::Group> standings_;
    std::shared_ptr<engine::Rect> standingsBacking_;
    std::shared_ptr<engine::Image> pauseIcon_, getReady_, go_, bigFlag_, target_;
    std::shared_ptr<engine::Text> bestLap_, lastLap_, clock_, lap_, position_;
    float lapCentre_ = 0, positionCentre_ = 0;
    std::vector<std::shared_ptr<engine::Image>> helmets_;  // [0] the player, then computer cars
    std::vector<std::shared_ptr<engine::Image>> rowFlags_;
    std::vector<std::shared_ptr<engine::Text>> rowLabels_;
    bool finished_ = false;
    bool standingsHidden_ = false;
};

}  // namespace racing
