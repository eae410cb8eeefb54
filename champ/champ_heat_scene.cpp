/*
 * Applies heat 1's result as the screen opens, then shows what came of it. applyHeatResults checks
 * the race record, draws heat 2 and stores the next state. The outcome it returns feeds the
 * message, the two columns and the scene that moveOn leads to. The constructor keeps nothing but
 * that scene's name and the heading.
 */
#include "champ/champ_heat_scene.h"

#include "game/text_functions.h"

namespace champ {

namespace {

constexpr float kColumnX[2] = {318, 424};

}  // namespace

ChampHeatScene::ChampHeatScene(game::Game& game) : ChampScreen(game) {
    auto heat = applyHeatResults(game_.scores, game_.rt.random);
    game::saveProgress(game_);
    // Empty when the stored race is not an order of exactly heat 1's cars, or when the
    // championship no longer stands at its heats, as after this result has been applied once.
    if (!heat) {
        setBack([] {});
        leaveForTheChampionship("heat result not for this heat");
        return;
    }
    // heat->next has already moved on. A qualifier gets the event screen with the A-Main grid; a
    // player who is out gets the next event, or the final after the last one.
    nextScene_ = continueScene(heat->next);
    game_.rt.trace("heat place " + std::to_string(heat->place) + (heat->qualified() ? " qualified" : " out"));

    keepMenuMusic();
    heading_.emplace(game_, *view_, this, "images/titleheatresult.png", heat->place, game_.coins());
    showMessage(*heat);
    showHeats(*heat);
    racing::showRaceTimes(*view_, game_.g, racing::kRaceTimesBesideContinueX, racing::kRaceTimesY);
    continueControls(*heading_, [this] { moveOn(); });
}

void ChampHeatScene::showMessage(const HeatOutcome& heat) {
    picture("images/carbg2.png", 244, 165, 126, 183);
    std::string place = game::placeLabel(heat.place);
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
    // Good for the class and the player's car, which a step leaves alone. Its heats already hold
    // the grid or the next event's draw, so the orders shown come from heat1 and heat2.
    const Championship& championship = heat.next;
    const std::vector<int>* orders[2] = {&heat.heat1, &heat.heat2};
    for (int column = 0; column < 2; ++column) {
        for (int place = 1; place <= kHeatCars; ++place) {
            // Place 1 stands at y 159 and place 6 at y 279.
            float x = kColumnX[column], y = 135 + 24.0f * static_cast<float>(place);
            int carId = (*orders[column])[static_cast<size_t>(place - 1)];
            if (carId == championship.playerCar) playerMark(76, 24, x, y);
            picture(racing::cupPicture(place), 22, 22, x - 20, y);
            car(championship, carId, 30, x + 16, y);
        }
    }
}

void ChampHeatScene::moveOn() {
    heading_->video().stop();
    leaveTo(nextScene_);
}

}  // namespace champ
