#pragma once
#include "champ/champ_screen.h"

namespace champ {

// `startchamp`: begin a new championship (through the garage, after asking before a running one
// is overwritten) or continue the running one. Continue is dimmed until a championship has been
// confirmed on the settings screen.
class StartChampScene : public ChampScreen {
public:
    explicit StartChampScene(game::Game& game);

private:
    void newChampionship();
    void continueChampionship();
    void describe(const Championship& championship);

    bool running_ = false;  // `ChampMode`
    std::optional<Championship> championship_;
};

}  // namespace champ
