#pragma once
#include <array>
#include <memory>

#include "game/menu_screen.h"

namespace menus {

// `carnumber`: the race number 1 to 99 painted on the player's car, stored as `CarNumber`.
class CarNumberScene : public game::MenuScreen {
public:
    explicit CarNumberScene(game::Game& game);

private:
    void change(int step);
    void show();

    int number_;
    std::shared_ptr<engine::Text> digits_;
    std::array<std::shared_ptr<engine::Image>, 2> minus_, plus_;
};

}  // namespace menus
