#pragma once
#include <optional>
#include <string>

#include "champ/champ_screen.h"
#include "racing/payout_screen_parts.h"

namespace champ {

// `champheat`, after heat 1: the player's place, both heats' orders (heat 2 drawn as the screen
// opens) and whether the player goes on to the A-Main. The next state is stored as the screen
// opens; Continue and the back key only move on. A heat pays no coins, but the rewarded video
// is offered. Traces "heat place <p> qualified" or "heat place <p> out".
class ChampHeatScene : public ChampScreen {
public:
    explicit ChampHeatScene(game::Game& game);

private:
    void showMessage(const HeatOutcome& heat);
    void showHeats(const HeatOutcome& heat);
    void moveOn();

    std::string nextScene_;
    std::optional<racing::ResultsHeading> heading_;
};

}  // namespace champ
