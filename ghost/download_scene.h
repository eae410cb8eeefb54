#pragma once
#include "network/online_screen.h"

namespace ghost {

// `download`: fetches the recording of the race chosen in the race browser or the race search
// (`challenge.raceId`), reads it and keeps it in `challenge.recording` for the online race, then
// opens the online race settings. A network error leads back to the lobby with an alert. The
// back key does nothing.
class DownloadScene : public network::OnlineScreen {
public:
    explicit DownloadScene(game::Game& game);
};

}  // namespace ghost
