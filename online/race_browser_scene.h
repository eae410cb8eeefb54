#pragma once
#include <memory>

#include "online/race_list_screen.h"

namespace online {

// `downloadrace`: the published races of one track, five to a page, of all classes or of one.
// The player pages through them and taps one to download it and race against it.
class RaceBrowserScene : public RaceListScreen {
public:
    explicit RaceBrowserScene(game::Game& game);

private:
    void saveState() override;
    void restoreState() override;
    void pageTo(int64_t page) override;
    void choose(const network::RaceEntry& race) override;
    void reorder() override;
    std::string emptyListMessage() const override;

    void stepTrack(int step);
    void stepClassFilter();
    void askForPage();
    void showTrack();

    int track_;
    int savedTrack_;
    int classFilter_ = network::kAllClasses;
    std::shared_ptr<engine::Image> trackPicture_, trackName_, classButton_;
};

}  // namespace online
