#pragma once
#include <memory>
#include <string>

#include "champ/champ_screen.h"

namespace champ {

// `champsettings`, after the car has been chosen: the laps of the heats and of the A-Mains,
// each stored as it changes. Continue confirms the championship (`ChampMode`).
class ChampSettingsScene : public ChampScreen {
public:
    explicit ChampSettingsScene(game::Game& game);

private:
    struct Counter {
        Counter(std::string key, int fallback) : key(std::move(key)), value(fallback) {}
        std::string key;
        int value;
        std::shared_ptr<engine::Text> text;
        std::shared_ptr<engine::Image> down, up;
    };
    void buildCounter(Counter& counter, const char* labelPicture, float y);
    void change(Counter& counter, int step);
    void showCar();

    Counter heatLaps_{"NoLapsChamp1", 8};
    Counter mainLaps_{"NoLapsChamp2", 15};
};

}  // namespace champ
