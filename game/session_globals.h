#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {

// Choices handed from scene to scene within one run; never stored. Globals with a start value are
// plain values (given at start-up); the others read as nothing until a scene sets them.
struct SessionGlobals {
    bool IsAndroid = true;  // scenes install their back-key action only when it is true
    std::function<void()> backFunc;  // the back-key action of the scene shown; empty = nothing

    std::optional<std::string> GameType;  // "Single", "Champ", "Shop" or "multi"
    std::string CarTyper = "b";           // class code of the next single or online race
    std::string SceneToGo = "menu";       // the scene the ad break opens
    std::optional<bool> NewBestLap;
    bool AllowMyCoins = false;
    bool ShowReward = false;
    bool ShowInter = false;
    std::optional<bool> CreateRace;
    std::optional<std::string> GoBackMulti;
    std::optional<std::string> DownloadRace;
    std::optional<int> OtherCar;
    std::optional<int> SideID;
    int CarType = 1;  // class index of the chosen published race's car
    std::optional<int> CarNumber;
    std::optional<std::vector<std::string>> OpGame;  // the downloaded recording, as its text values
    std::optional<double> FinalTime;
    std::optional<std::string> GhostName;  // shown over the recorded car: its player's, or "You"
    bool NewPersonalGhost = false;         // the last online race became its track's personal ghost
    // The player's race time and best lap in the last race, in seconds as the race showed them,
    // for the result screens; the best lap is nothing when the player completed no whole lap.
    std::optional<double> RaceTime;
    std::optional<double> RaceBestLap;
};

}  // namespace game
