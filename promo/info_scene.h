#pragma once
#include "game/menu_screen.h"

namespace promo {

// `info`: the game's information picture and the ways out of the game: rating it in the store
// (only while ads are off), the maker's social page, the privacy policy and the more-games list.
class InfoScene : public game::MenuScreen {
public:
    explicit InfoScene(game::Game& game);

private:
    // The buttons that lead out of the game wait a moment, so a tap meant for the screen before
    // does not land on them.
    void whenReady(void (InfoScene::*action)());
    void rate();
    void openSocialPage();
    void openMoreGames();

    bool ready_ = false;
};

}  // namespace promo
