/*
 * Shows one of three pictures of the race controls and lets the player step through them. The
 * constructor makes all three at the same place and a step just switches which one is visible, so
 * `layout_`, the visible picture and the stored setting change together.
 */
#include "menus/control_layout_scene.h"

#include <algorithm>

#include "game/coin_header.h"
#include "game/controls_help.h"
#include "game/stored_settings.h"

namespace menus {

ControlLayoutScene::ControlLayoutScene(game::Game& game) : game::MenuScreen(game), layout_(game::controlLayout(game.scores)) {
    background();
    title("images/titleconfig.png");
    game::CoinHeader(*view_, game_.coins());
    for (int layout = 1; layout <= 3; ++layout) {
        // A little smaller than the panel, to leave a line for the keys under it.
        auto image = picture("images/config" + std::to_string(layout) + ".png", 270, 153, 240, game::kPanelY - 10);
        image->isVisible = layout == layout_;
        pictures_[static_cast<size_t>(layout - 1)] = image;
    }
    button("images/butleft.png", 40, 56, 48, game::kPanelY, [this] { turn(-1); });
    button("images/butright.png", 40, 56, 432, game::kPanelY, [this] { turn(+1); });
    game::addControlsHelp(game_.rt, this, *view_, game_.bindings, 240, game::kPanelY + 80, 460);
    button("images/butkeys.png", 90, 34, 422, game::kBottomY, [this] { leaveTo("keys"); });
    auto back = [this] { leaveTo("menu"); };
    backButton(back);
    setBack(back);
}

// Right: 1, 2, 3, 1, ...; left the other way round.
void ControlLayoutScene::turn(int step) {
    // Counts from 0 to 2 inside and adds 3 because % keeps the sign in C++: from layout 1 a step
    // of -1 gives (0 - 1 + 3) % 3 + 1 = 3, where without the 3 it would give 0.
    layout_ = (layout_ - 1 + step + 3) % 3 + 1;
    game::store(game_.scores, game::settings::ButConfig, layout_);
    game::saveProgress(game_, game::SaveKind::Setting);
    for (int layout = 1; layout <= 3; ++layout) pictures_[static_cast<size_t>(layout - 1)]->isVisible = layout == layout_;
}

}  // namespace menus
