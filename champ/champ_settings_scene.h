#pragma once
#include <memory>
#include <string>

#include "champ/champ_screen.h"
#include "game/settings_table.h"

namespace champ {

// `champsettings`, after the car has been chosen: the laps of the heats and of the A-Mains,
// each stored as it changes. Continue confirms the championship (`ChampMode`).
class ChampSettingsScene : public ChampScreen {
public:
    explicit ChampSettingsScene(game::Game& game);

private:
    struct Counter {
        explicit Counter(const game::Setting& setting)
            : setting(setting), low(static_cast<int>(setting.low)), high(static_cast<int>(setting.high)) {}
        const game::Setting& setting;
        int low, high;
        int value = 0;
        std::shared_ptr<engine::Text> text;
        std::shared_ptr<engine::Image> down, up;
    };
    void buildCounter(Counter& counter, const char* labelPicture, float y);
    void change(Counter& counter, int step);
    void showCar();

    Counter heatLaps_{game::settings::NoLapsChamp1};
    Counter mainLaps_{game::settings::NoLapsChamp2};
};

}  // namespace champ
