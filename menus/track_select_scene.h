#pragma once
#include <memory>
#include <vector>

#include "game/menu_screen.h"

namespace menus {

// `selecttrack`: one of the ten tracks for a single race or a new online race, stored as
// `TrackID` on Continue.
class TrackSelectScene : public game::MenuScreen {
public:
    explicit TrackSelectScene(game::Game& game);

private:
    void showTrack(int step);
    void dimArrows();
    void showNameAndBestLap();
    float placeOf(int track) const;
    bool online() const;

    int shownTrack_;
    bool ready_ = true;
    std::vector<std::shared_ptr<engine::Image>> tracks_;  // tracks 1..10
    std::shared_ptr<engine::Image> left_, right_, namePlate_;
    std::shared_ptr<engine::Text> bestLap_;
};

}  // namespace menus
