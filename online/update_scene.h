#pragma once
#include "online/name_screen.h"

namespace online {

// `update`: changes the name of the player's account. It has no back button and the back key does
// nothing on it: only an accepted name leads on, to the lobby.
class UpdateScene : public NameScreen {
public:
    explicit UpdateScene(game::Game& game);
};

}  // namespace online
