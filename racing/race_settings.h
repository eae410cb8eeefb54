#pragma once
#include "game/game.h"
#include "race/race_setup.h"

namespace racing {

// How the race scene is shown and heard, read from the box with the race.
struct RaceDisplaySettings {
    int camera = 2;     // 1 full size, 2 three quarters, 3 half
    bool cameraLead = true;  // the camera looks ahead of the car
    int butConfig = 1;  // control layout 1..3
    bool soundOn = true;
    bool vibeOn = true;
    bool showAds = true;
};

struct RaceSettings {
    race::RaceSetup setup;
    RaceDisplaySettings display;
    std::string sceneAfter;  // the scene the ad break opens: results, champheat or champresults
};

// Reads everything a race needs from the box and the session globals. A value that is missing,
// of the wrong type or out of range reads as its first-run default, so a damaged box can never
// build an impossible race.
RaceSettings readRaceSettings(const game::Game& game);
// The same for the online race, whatever the game mode is: the stored `TrackID`, the online car
// (`MultiCarType` and `MultiCar`), ten laps and no computer cars. The recorded car and the scene
// that follows are the online race's own (`setup.online`, `sceneAfter`).
RaceSettings readOnlineRaceSettings(const game::Game& game);

}  // namespace racing
