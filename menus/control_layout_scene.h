#pragma once
#include <array>
#include <memory>

#include "game/menu_screen.h"

namespace menus {

// `butconfig`: the control layout 1 to 3 of the race, stored as `ButConfig`.
class ControlLayoutScene : public game::MenuScreen {
public:
    explicit ControlLayoutScene(game::Game& game);

private:
    void turn(int step);

    int layout_;
    std::array<std::shared_ptr<engine::Image>, 3> pictures_;
};

}  // namespace menus
