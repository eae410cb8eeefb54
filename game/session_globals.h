#pragma once
#include <functional>
#include <optional>
#include <string>

#include "race/car_classes.h"
#include "race/recording.h"

namespace game {

// The mode the player is in: a single race, the championship, looking at cars in the shop, or an
// online race. The main menu and the online lobby choose it.
enum class GameMode { Single, Champ, Shop, Online };

// The published race or personal ghost the player races next, set by the race lists and the ghost
// list; the online race, its results and the watch screen read it.
struct ChosenChallenge {
    std::optional<std::string> raceId;  // the published race the download screen asks for
    std::optional<int> carId;           // the recorded car, 1 to 12
    std::optional<int> playerSpot;      // the player's grid spot, 1 or 2; the recorded car takes the other
    race::CarClass carClass = race::CarClass::Midget;  // the recorded car's class
    std::optional<int> carNumber;       // the recorded car's race number
    std::optional<std::string> ghostName;  // shown over the recorded car: its player's, or "You"
    bool ownGhost = false;  // the recorded car is the player's own personal ghost, whatever its name
    std::optional<race::Recording> recording;  // the recorded race, read and checked when it arrived
    std::optional<std::string> backScene;  // where the online race settings lead back to
};

// What the online race hands to the screens after it.
struct OnlineRun {
    // true: the next online race records a new race to publish; false: it races `challenge`.
    std::optional<bool> createRace;
    std::optional<double> finalTime;   // the player's time in the last online race
    bool newPersonalGhost = false;     // the last online race became its track's personal ghost
};

// What the last race hands to the result screens, in seconds as the race showed them.
struct LastRace {
    std::optional<bool> newBestLap;    // it bettered the stored best lap of its track
    std::optional<double> raceTime;
    std::optional<double> bestLap;     // nothing when the player completed no whole lap
};

// The advertising state the ad break and the result screens share.
struct AdState {
    std::string sceneAfterBreak = "menu";  // the scene the ad break opens
    bool allowMyCoins = false;  // a rewarded video has paid out and its coins are due
    bool showReward = false;    // a rewarded video is ready to be shown
    bool showInter = false;     // the ad break may show an interstitial
};

// Choices handed from scene to scene within one run; never stored. Each member starts with its
// start value; an optional one reads as nothing until a scene sets it.
struct SessionGlobals {
    bool isAndroid = true;  // scenes install their back-key action only when it is true
    std::function<void()> backFunc;  // the back-key action of the scene shown; empty = nothing

    std::optional<GameMode> mode;
    race::CarClass carClass = race::CarClass::LateModel;  // of the next single or online race
    ChosenChallenge challenge;
    OnlineRun online;
    LastRace lastRace;
    AdState ads;
};

}  // namespace game
