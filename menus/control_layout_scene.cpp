#include "menus/control_layout_scene.h"

#include <algorithm>

#include "game/coin_header.h"
#include "game/stored_settings.h"

namespace menus {

ControlLayoutScene::ControlLayoutScene(game::Game& game) : MenuScreen(game), layout_(static_cast<int>(game::wholeSetting(game.scores, game::settings::ButConfig))) {
    background();
    title("images/titleconfig.png");
    game::CoinHeader(*view_, game_.coins());
    for (int layout = 1; layout <= 3; ++layout) {
        auto image = picture("images/config" + std::to_string(layout) + ".png", 300, 170, 240, kPanelY);
        image->isVisible = layout == layout_;
        pictures_[static_cast<size_t>(layout - 1)] = image;
    }
    button("images/butleft.png", 40, 56, 48, kPanelY, [this] { turn(-1); });
    button("images/butright.png", 40, 56, 432, kPanelY, [this] { turn(+1); });
    auto back = [this] { leaveTo("menu"); };
    backButton(back);
    setBack(back);
}

// Right: 1, 2, 3, 1, ...; left the other way round.
void ControlLayoutScene::turn(int step) {
    layout_ = (layout_ - 1 + step + 3) % 3 + 1;
    game_.scores.store("ButConfig", layout_);
    game::saveProgress(game_, game::SaveKind::Setting);
    for (int layout = 1; layout <= 3; ++layout) pictures_[static_cast<size_t>(layout - 1)]->isVisible = layout == layout_;
}

}  // namespace menus
