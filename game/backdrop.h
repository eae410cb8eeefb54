#pragma once
#include <memory>

#include "engine/display.h"
#include "engine/screen_shape.h"

namespace game {

// The shared backdrop "images/bg.png" behind a screen: at least 600 x 400, centred, and as
// large as it takes to cover a screen of any shape.
std::shared_ptr<engine::Image> addBackdrop(engine::Group& view, const engine::ScreenShape& screen);

}  // namespace game
