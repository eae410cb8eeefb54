/*
 * Lets the player step the car number by 1 or by 10 and saves each change at once. number_ is read
 * from the stored setting when the scene opens; after that change() alone alters it, stores it and
 * calls show() to bring the digits and buttons in line.
 */
#include "menus/car_number_scene.h"

#include <algorithm>

#include "game/coin_header.h"
#include "game/stored_settings.h"

namespace menus {

namespace {

// The bounds come from the setting itself, so the buttons follow its range.
int lowest() { return static_cast<int>(game::settings::CarNumber.low); }
int highest() { return static_cast<int>(game::settings::CarNumber.high); }

}  // namespace

CarNumberScene::CarNumberScene(game::Game& game)
    : game::MenuScreen(game), number_(static_cast<int>(game::wholeSetting(game.scores, game::settings::CarNumber))) {
    background();
    title("images/titlenumber.png");
    game::CoinHeader(*view_, game_.coins());
    picture("images/carbg.png", 150, 130, 240, game::kPanelY);
    digits_ = view_->make<engine::Text>("", 64, engine::Color{0, 0, 0, 1}, true);
    digits_->x = 240;
    digits_->y = game::kPanelY + 2;
    minus_[0] = button("images/butdown1.png", 64, 46, 112, game::kPanelY - 32, [this] { change(-1); });
    plus_[0] = button("images/butup1.png", 64, 46, 368, game::kPanelY - 32, [this] { change(+1); });
    minus_[1] = button("images/butdown2.png", 64, 46, 112, game::kPanelY + 32, [this] { change(-10); });
    plus_[1] = button("images/butup2.png", 64, 46, 368, game::kPanelY + 32, [this] { change(+10); });
    auto back = [this] { leaveTo("menu"); };
    backButton(back);
    setBack(back);
    // Last, because it needs the digits and all four buttons to exist.
    show();
}

// A step that would pass a bound stops at it; at the bound the buttons of that side are dimmed.
void CarNumberScene::change(int step) {
    int next = std::clamp(number_ + step, lowest(), highest());
    // Dimmed buttons still call this, so a press at the bound ends here without a needless save.
    if (next == number_) return;
    number_ = next;
    game::store(game_.scores, game::settings::CarNumber, number_);
    game::saveProgress(game_, game::SaveKind::Setting);
    show();
}

void CarNumberScene::show() {
    digits_->setText(std::to_string(number_));
    // Both buttons of a side dim only at the bound itself: with a highest number of 99, at 95 the
    // +10 button stays lit and moves to 99.
    for (auto& minus : minus_) minus->alpha = number_ == lowest() ? game::kDimmed : 1.0f;
    for (auto& plus : plus_) plus->alpha = number_ == highest() ? game::kDimmed : 1.0f;
}

}  // namespace menus
