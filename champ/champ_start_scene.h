#pragma once
#include "champ/champ_screen.h"

namespace champ {

// `champstart`, the event screen: the event's track and either the two heats' line-ups or the
// A-Main grid. A completed championship shows no event and moves on to the final.
class ChampStartScene : public ChampScreen {
public:
    explicit ChampStartScene(game::Game& game);

private:
    void showTrack(int track);
    void showHeats(const Championship& championship);
    void showGrid(const Championship& championship);
};

}  // namespace champ
