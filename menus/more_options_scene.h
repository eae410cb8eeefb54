#pragma once
#include <memory>

#include "game/menu_screen.h"
#include "game/settings_table.h"

namespace menus {

// `moreoptions`, the second page of options, reached from the main menu's options panel: music
// and effects volume, full screen or window, and vsync. Each change is stored, saved and applied
// at once.
class MoreOptionsScene : public game::MenuScreen {
public:
    explicit MoreOptionsScene(game::Game& game);

private:
    struct Volume {
        explicit Volume(const game::Setting& setting) : setting(setting) {}
        const game::Setting& setting;
        int percent = 0;
        std::shared_ptr<engine::Text> text;
        std::shared_ptr<engine::Image> down, up;
    };

    void buildVolume(Volume& volume, const char* label, float y);
    void changeVolume(Volume& volume, int step);
    void toggleFullScreen();
    void toggleVsync();
    void showSwitches();

    Volume music_{game::settings::MusicVolume};
    Volume effects_{game::settings::EffectsVolume};
    bool fullScreen_, vsync_;
    std::shared_ptr<engine::Image> fullScreenButton_, vsyncButton_;
};

}  // namespace menus
