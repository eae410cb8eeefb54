#pragma once
#include "champ/champ_screen.h"

namespace champ {

// `champstandings`: the twelve cars by points, ranks 1 to 12 in four columns of three, the
// player's rank and points in yellow. Back leads to the final once the season is complete.
class ChampStandingsScene : public ChampScreen {
public:
    explicit ChampStandingsScene(game::Game& game);
};

}  // namespace champ
