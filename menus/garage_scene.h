#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "menus/car_classes.h"
#include "shop/purchase_screen.h"

namespace menus {

// `selectcar`, the garage: choose a class, look through its twelve cars with their ratings, buy
// locked cars and confirm one. What confirming does depends on the game mode: a single race goes on
// to the track selection, an online race back to the lobby, a championship is set up; the shop
// only looks and buys.
class GarageScene : public shop::PurchaseScreen<game::MenuScreen> {
public:
    explicit GarageScene(game::Game& game);

private:
    struct ClassTile {
        std::shared_ptr<engine::Image> tile, plate;
        std::vector<std::shared_ptr<engine::Image>> cars;  // car ids 1..12
    };

    void buildTiles();
    void buildCarView();
    void chooseClass(int index);
    void showCar(int step);
    void showStatus(bool fade);
    void showRatings();
    void dimArrows();
    void unlock();
    void confirm();
    void goBack();
    void fadeTo(const std::shared_ptr<engine::DisplayObject>& object, float alpha);
    bool owned(int carId) const;
    bool shopping() const { return mode_ == game::GameMode::Shop; }
    const GarageClass& chosen() const { return garageClass(*chosen_); }

    game::GameMode mode_;
    std::optional<int> chosen_;
    int shownCar_ = 1;
    bool ready_ = true;

    std::array<ClassTile, 4> tiles_;
    std::shared_ptr<engine::Group> carView_;
    std::shared_ptr<engine::Rect> speedBar_, handlingBar_;
    std::shared_ptr<engine::Image> padlock_, statusCoin_, left_, right_, continue_, unlock_;
    std::shared_ptr<engine::Text> status_;
};

}  // namespace menus
