#pragma once
#include "online/name_screen.h"

namespace online {

// `update`: changes the name of the player's account; an accepted name leads to the lobby. Back
// leads to the lobby too, keeping the stored name, so that a player is never held on this screen
// while the race service cannot be reached.
class UpdateScene : public NameScreen {
public:
    explicit UpdateScene(game::Game& game);
};

}  // namespace online
