#pragma once
#include "online/name_screen.h"

namespace online {

// `signup`: creates the player's account as soon as it opens, then offers the name the service
// gave it for editing. Back leads to the main menu; an account that arrived stays stored, even
// one whose answer comes after the player left.
class SignupScene : public NameScreen {
public:
    explicit SignupScene(game::Game& game);
};

}  // namespace online
