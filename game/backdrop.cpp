/*
 * Adds a centred background picture, sized by the screen's cover scale, to a view.
 */
#include "game/backdrop.h"

namespace game {

std::shared_ptr<engine::Image> addBackdrop(engine::Group& view, const engine::ScreenShape& screen) {
    // One factor for both sides keeps 3:2: 1.5 gives 900 x 600.
    const float cover = screen.coverScale(600, 400);
    auto bg = view.make<engine::Image>("images/bg.png", 600 * cover, 400 * cover);
    bg->x = screen.centreX();
    bg->y = screen.centreY();
    return bg;
}

}  // namespace game
