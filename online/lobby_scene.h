#pragma once
#include "game/menu_screen.h"

namespace online {

// `multi`, the hub of the online mode: browse or search the published races, create a race of
// one's own, change the player name, pick the online car, or go back to the main menu.
class LobbyScene : public game::MenuScreen {
public:
    explicit LobbyScene(game::Game& game);
};

}  // namespace online
