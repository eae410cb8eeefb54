/*
 * Lets the player pick one of four car classes, then page through its cars to buy or confirm one.
 * The car pictures all exist from the start on their class tiles; `chooseClass` fades the tiles
 * out and moves the chosen class's cars onto the panel, and from then on `showCar` crossfades
 * between them. `chosen_` is empty until a class is picked and is not reset afterwards;
 * `shownCar_` is the one-based car id that ratings, arrows, status and buttons follow. `mode_`,
 * read once at construction, decides which buttons appear and where confirming or going back
 * leads.
 */
#include "menus/garage_scene.h"

#include <algorithm>

#include "game/sound_channels.h"
#include "game/stored_settings.h"
#include "game/text_functions.h"
#include "game/champ_setup.h"
#include "shop/purchases.h"
#include "race/car_classes.h"

namespace menus {

namespace {

// The cast relies on the class indexes having the same numbers as the `race::CarClass` values.
race::CarClass classOf(const GarageClass& carClass) { return static_cast<race::CarClass>(carClass.index); }

constexpr float kCarX = 170, kCarY = game::kPanelY - 14;  // the car's place on the panel
constexpr float kCarSize = 120;
constexpr float kTileCarScale = 0.7f;
constexpr float kBarX = 326;
constexpr float kStatusY = game::kPanelY + 68;
constexpr engine::Color kGreen{0.10f, 0.55f, 0.18f, 1};
constexpr engine::Color kRed{0.80f, 0.10f, 0.08f, 1};

// Takes the zero-based tile position: the four tiles stand at 75, 185, 295 and 405.
float tileX(size_t index) { return 75 + 110 * static_cast<float>(index); }

// A car picture of the chosen class at its place on the panel, full size, at `alpha`.
engine::TweenTo onThePanel(float alpha) {
    engine::TweenTo to = game::toAlpha(alpha);
    to.x = kCarX;
    to.y = kCarY;
    to.xScale = to.yScale = 1.0f;
    return to;
}

}  // namespace

GarageScene::GarageScene(game::Game& game)
    : PurchaseScreen(game), mode_(game.g.mode.value_or(game::GameMode::Single)) {
    background();
    title(shopping() ? "images/titleshop.png" : "images/titleselectcar.png");
    coinHeader();
    buildTiles();
    buildCarView();
    // An online race gets no back button on the screen, but the back action set below still leads
    // to the lobby.
    if (mode_ != game::GameMode::Online) backButton([this] { goBack(); });
    setBack([this] { goBack(); });
}

void GarageScene::buildTiles() {
    for (size_t i = 0; i < tiles_.size(); ++i) {
        const GarageClass& carClass = garageClasses()[i];
        ClassTile& tile = tiles_[i];
        float x = tileX(i);
        tile.tile = button("images/carbg.png", 100, 150, x, game::kPanelY, [this, index = carClass.index] { chooseClass(index); });
        tile.plate = picture(carClass.picture, 92, 24, x, game::kPanelY - 56);
    }
    // Every car picture starts on its class's tile; only the tile's sample car shows.
    for (size_t i = 0; i < tiles_.size(); ++i) {
        const GarageClass& carClass = garageClasses()[i];
        for (int id = 1; id <= race::kCarsPerClass; ++id) {
            auto car = picture(carPicture(carClass, id), kCarSize, kCarSize, tileX(i), game::kPanelY + 14);
            car->setScale(kTileCarScale);
            car->alpha = id == carClass.sampleCar ? 1.0f : 0.0f;
            // Pushed in id order, so the car with id n sits at index n - 1; `chooseClass` and
            // `showCar` count on that.
            tiles_[i].cars.push_back(car);
        }
    }
}

void GarageScene::buildCarView() {
    carView_ = view_->make<engine::Group>();
    carView_->alpha = 0;
    picture("images/carbg2.png", 300, 170, 240, game::kPanelY, carView_.get());
    picture("images/speedtext.png", 70, 44, 288, game::kPanelY - 12, carView_.get());
    // The upper line, at kPanelY - 23, becomes the speed bar and the lower one, at kPanelY - 1,
    // the handling bar. Each bar starts with no width, one unit inside its outlined field, until
    // `showRatings` sizes it.
    for (float y : {game::kPanelY - 23, game::kPanelY - 1}) {
        auto field = carView_->make<engine::Rect>(52, 10, engine::Color{1, 1, 1, 1});
        field->anchorX = 0;
        field->x = kBarX;
        field->y = y;
        field->stroke = {0, 0, 0, 1};
        field->strokeWidth = 1;
        auto bar = carView_->make<engine::Rect>(0, 8, engine::Color{0.85f, 0.12f, 0.10f, 1});
        bar->anchorX = 0;
        bar->x = kBarX + 1;
        bar->y = y;
        (y < game::kPanelY - 12 ? speedBar_ : handlingBar_) = bar;
    }
    statusCoin_ = picture("images/coin.png", 14, 14, kCarX, kStatusY, carView_.get());
    status_ = carView_->make<engine::Text>("", 14, kGreen, true);
    status_->anchorX = 0;
    status_->y = kStatusY;

    // The car pictures of every class lie between the panel and the padlock.
    for (auto& tile : tiles_)
        for (auto& car : tile.cars) view_->toFront(car.get());
    // Has to be made after the loop above, which would otherwise lift the cars over it.
    padlock_ = picture("images/padlock.png", 44, 56, kCarX, kCarY, view_.get());
    padlock_->alpha = 0;
    left_ = button("images/butleft.png", 40, 56, 48, game::kPanelY, [this] { showCar(-1); });
    right_ = button("images/butright.png", 40, 56, 432, game::kPanelY, [this] { showCar(+1); });
    // This button and the next share one place; `showStatus` shows at most one of them.
    continue_ = button("images/butcontinue.png", 120, 40, 410, game::kBottomY, [this] { confirm(); });
    unlock_ = button("images/butunlock.png", 120, 40, 410, game::kBottomY, [this] { unlock(); });
    for (auto& control : {left_, right_, continue_, unlock_}) control->alpha = 0;
}

bool GarageScene::owned(int carId) const { return shop::ownsCar(game_.scores, chosen().index, carId); }

// A tween still running on the object would work against the new one, so it is cancelled first.
// That also ends a move under way, which is why cars on their way to the panel get `onThePanel`
// instead of a plain fade.
void GarageScene::fadeTo(const std::shared_ptr<engine::DisplayObject>& object, float alpha) {
    game_.rt.tweens.cancelFor(object.get());
    ease(object, game::toAlpha(alpha));
}

void GarageScene::chooseClass(int index) {
    // The tiles take a moment to fade, so a second tap could still arrive; the first choice
    // stands.
    if (chosen_) return;
    chosen_ = index;
    game_.g.carClass = classOf(chosen());
    // Opens at the class's stored car, the setting a single race writes in `confirm`, which may
    // differ from the sample car on the tile.
    shownCar_ = static_cast<int>(game::wholeSetting(game_.scores, game::settings::CurrentCar(index)));

    for (size_t i = 0; i < tiles_.size(); ++i) {
        ClassTile& tile = tiles_[i];
        fadeTo(tile.tile, 0);
        fadeTo(tile.plate, 0);
        bool mine = static_cast<int>(i) + 1 == index;
        for (size_t car = 0; car < tile.cars.size(); ++car) {
            float alpha = mine && static_cast<int>(car) + 1 == shownCar_ ? 1.0f : 0.0f;
            if (!mine) {
                fadeTo(tile.cars[car], alpha);
                continue;
            }
            // The hidden cars of the class move too, so that each is in place when its turn comes.
            // With sample car 2 and stored car 5, both travel while 2 fades out and 5 fades in.
            ease(tile.cars[car], onThePanel(alpha));
        }
    }
    fadeTo(carView_, 1);
    showRatings();
    showStatus(true);
    dimArrows();
}

void GarageScene::showCar(int step) {
    // Steps are ignored until the fade-in of the last car has finished. So no step can cancel the
    // very fade whose completion sets `ready_` again.
    if (!chosen_ || !ready_) return;
    int next = shownCar_ + step;
    // The cars do not wrap round. Dimming an arrow is just its look; this check is what stops a
    // step past either end.
    if (next < 1 || next > race::kCarsPerClass) return;
    shownCar_ = next;
    ready_ = false;
    showRatings();
    dimArrows();
    // Class indexes start at 1, the tiles at 0.
    auto& cars = tiles_[static_cast<size_t>(*chosen_ - 1)].cars;
    for (size_t car = 0; car < cars.size(); ++car) {
        game_.rt.tweens.cancelFor(cars[car].get());
        // The class's move onto the panel may still be under way: the fade carries it on.
        engine::TweenTo fade = onThePanel(static_cast<int>(car) + 1 == shownCar_ ? 1.0f : 0.0f);
        if (static_cast<int>(car) + 1 == shownCar_) fade.onComplete = [this] { ready_ = true; };
        ease(cars[car], std::move(fade));
    }
    showStatus(true);
}

// A rating point is half a unit wide: 80 gives a bar of 40, and 100 gives 50, which fits inside
// the field of 52 with its outline.
void GarageScene::showRatings() {
    race::Ratings ratings = race::carRatings(shownCar_);
    speedBar_->w = static_cast<float>(ratings.speed) / 2;
    handlingBar_->w = static_cast<float>(ratings.handling) / 2;
}

// The arrows are built invisible, so this also brings them up when a class is first chosen.
void GarageScene::dimArrows() {
    fadeTo(left_, shownCar_ == 1 ? game::kDimmed : 1.0f);
    fadeTo(right_, shownCar_ == race::kCarsPerClass ? game::kDimmed : 1.0f);
}

// The status line, padlock and the one button of the shown car; `fade` eases them, else at once.
void GarageScene::showStatus(bool fade) {
    // Asked afresh from the scores on each call, so a car counts as owned here right after its
    // purchase.
    bool isOwned = owned(shownCar_);
    auto set = [&](const std::shared_ptr<engine::DisplayObject>& object, bool shown) {
        if (fade) fadeTo(object, shown ? 1.0f : 0.0f);
        else {
            game_.rt.tweens.cancelFor(object.get());
            object->alpha = shown ? 1.0f : 0.0f;
        }
    };
    set(padlock_, !isOwned);
    set(continue_, isOwned && !shopping());
    set(unlock_, !isOwned);
    statusCoin_->isVisible = !isOwned;
    if (isOwned) {
        status_->setText(shopping() ? "Unlocked" : "Ready to race!");
        status_->setColor(kGreen);
        // The width is that of the new text, so this has to follow `setText`.
        status_->x = kCarX - status_->width() / 2;
    } else {
        status_->setText(game::comma_value(shop::carPrice(chosen().index, shownCar_)));
        status_->setColor(kRed);
        // Centres coin and price as one block, with 14 for the coin and a gap of 4. A price 42
        // wide makes a block of 60 that starts at 170 - 30 = 140, with the coin's middle at 147
        // and the text from 158.
        float left = kCarX - (status_->width() + 18) / 2;
        statusCoin_->x = left + 7;
        status_->x = left + 18;
    }
}

// An owned car is turned away, so a second tap cannot pay for it again. The callback switches
// padlock and buttons at once, without a fade.
void GarageScene::unlock() {
    if (!chosen_ || owned(shownCar_)) return;
    int classIndex = chosen().index;
    answerPurchase(shop::buyCar(game_.scores, classIndex, shownCar_),
                   "purchase car " + std::to_string(classIndex) + " " + std::to_string(shownCar_), game::kCarBoughtChannel,
                   "OOPS! You do not have enough coins to purchase this car. Win some races to earn more coins",
                   [this] { showStatus(false); });
}

// The online and single modes store the car under settings of their own, so a choice for one
// leaves the other's car alone; a championship hands it to its setup instead. The closures refer
// to locals of this function and so count on `leaveTo` running them before it returns.
void GarageScene::confirm() {
    if (!chosen_ || shopping() || !owned(shownCar_)) return;
    const GarageClass& carClass = chosen();
    int car = shownCar_;
    auto& scores = game_.scores;
    if (mode_ == game::GameMode::Online) {
        leaveTo("multi", [&] {
            game_.g.carClass = classOf(carClass);
            game::store(scores, game::settings::MultiCar, car);
            game::store(scores, game::settings::MultiCarType, carClass.index);
            game::saveProgress(game_, game::SaveKind::Setting);
        });
    } else if (mode_ == game::GameMode::Champ) {
        leaveTo("champsettings", [&] {
            game_.g.carClass = classOf(carClass);
            game::setUpChampionship(scores, carClass.code, car, game_.rt.random);
            game::saveProgress(game_);
        });
    } else {
        leaveTo("selecttrack", [&] {
            game_.g.carClass = classOf(carClass);
            game::store(scores, game::settings::CurrentCar(carClass.index), car);
            game::saveProgress(game_, game::SaveKind::Setting);
        });
    }
}

// Leaves the garage even when a class is open; the scene has no way back to its tiles.
void GarageScene::goBack() { leaveTo(mode_ == game::GameMode::Online ? "multi" : "menu"); }

}  // namespace menus
