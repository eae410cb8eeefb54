#pragma once
#include "game/menu_screen.h"
#include "ghost/personal_ghosts.h"

namespace ghost {

// Hands `ghost` to the online race settings as the recorded car of a challenge, as a download
// would, with the player on the other grid spot and "You" over the car; no race service is asked.
// Stores its track in `TrackID`. `cameFrom` is where the settings' back button leads.
void chooseMyGhost(game::Game& game, const PersonalGhost& ghost, const std::string& cameFrom);

// `myghosts`: the tracks on which the player keeps a personal ghost, with its time and car; a
// tap races it (through `multiracesettings`). Back and the back key lead to the lobby `multi`.
class MyGhostsScene : public game::MenuScreen {
public:
    explicit MyGhostsScene(game::Game& game);

private:
    void addRow(const PersonalGhost& ghost, int index);

    std::vector<PersonalGhost> ghosts_;
};

}  // namespace ghost
