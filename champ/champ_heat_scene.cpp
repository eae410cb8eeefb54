#include "champ/champ_heat_scene.h"

#include "app/text_functions.h"

namespace champ {

namespace {

constexpr int kMusicChannel = 2;
constexpr float kColumnX[2] = {318, 424};

std::string cupPicture(int place) { return "images/cup" + std::to_string(place) + ".png"; }

}  // namespace

ChampHeatScene::ChampHeatScene(app::Game& game) : ChampScreen(game) {
    auto heat = applyHeatResults(game_.scores, game_.rt.random);
    if (!heat) {
        setBack([] {});
        leaveForTheChampionship("heat result not for this heat");
        return;
    }
    nextScene_ = continueScene(heat->next);
    game_.rt.trace("heat place " + std::to_string(heat->place) + (heat->qualified() ? " qualified" : " out"));

    background();
    showHeading(*heat);
    showMessage(*heat);
    showHeats(*heat);
    button("images/butcontinue.png", 126, 42, 80, 292, [this] { moveOn(); });
    focus_.add(video_->icon(), [this] { video_->request(); });
    setBack([this] { moveOn(); });

    auto& audio = game_.rt.audio();
    if (game_.soundOn() && !audio.isPlaying(kMusicChannel)) audio.play(game_.sounds.MenuMusic, kMusicChannel, true);
    game_.rt.onFrame([this] { video_->everyFrame(); }, this);
}

void ChampHeatScene::showHeading(const HeatOutcome& heat) {
    picture("images/titleheatresult.png", 200, 40, 190, 72);
    picture(cupPicture(heat.place), 50, 50, 62, 72);
    shownCoins_ = game_.coins();
    header_.emplace(*view_, shownCoins_);
    video_.emplace(game_, *view_, 335, 72, this, [this](int coins) {
        shownCoins_ += coins;
        header_->setCoins(shownCoins_);
    });
}

void ChampHeatScene::showMessage(const HeatOutcome& heat) {
    picture("images/carbg2.png", 244, 165, 126, 183);
    std::string place = app::placeLabel(heat.place);
    std::string message =
        heat.qualified()
            ? "Congratulations! You qualified for the A-Main. You placed " + place +
                  " in Heat 1. You will now progress to the A-Main for prizes and points in the championship!"
            : "You did not qualify for the A-Main. You placed " + place +
                  " in Heat 1. You need to place in the top 4 to qualify for the A-Main. Better luck at the next event!";
    auto text = label(message, 14, kInk, 126, 183);
    text->setWrapWidth(216, engine::TextAlign::Center);
}

// Heat 1 as raced and heat 2 as drawn, each line a place cup and a car.
void ChampHeatScene::showHeats(const HeatOutcome& heat) {
    picture("images/resultbg.png", 214, 190, 371, 210);
    picture("images/heat1b.png", 90, 22, kColumnX[0], 132);
    picture("images/heat2b.png", 90, 22, kColumnX[1], 132);
    const Championship& championship = heat.next;
    const std::vector<int>* orders[2] = {&heat.heat1, &heat.heat2};
    for (int column = 0; column < 2; ++column) {
        for (int place = 1; place <= kHeatCars; ++place) {
            float x = kColumnX[column], y = 135 + 24.0f * static_cast<float>(place);
            int carId = (*orders[column])[static_cast<size_t>(place - 1)];
            if (carId == championship.playerCar) playerMark(76, 24, x, y);
            picture(cupPicture(place), 22, 22, x - 20, y);
            car(championship, carId, 30, x + 16, y);
        }
    }
}

void ChampHeatScene::moveOn() {
    video_->stop();
    leaveTo(nextScene_);
}

}  // namespace champ
