#pragma once
#include <filesystem>
#include <string>

namespace game {

// The advertising service's app id and its ad-unit ids. These stand-ins suit the built-in
// placeholder ads; an "ads.json" in the data folder replaces them at start-up.
struct AdConfig {
    std::string appId = "ct2-local-app";
    std::string bannerUnit = "ct2-local-banner";
    std::string interstitialUnit = "ct2-local-interstitial";
    std::string rewardedVideoUnit = "ct2-local-rewarded-video";
    bool failLoads = false;  // every ad fails to load, as with no network (CT2_ADS=fail)
};

// Values the game needs that are not part of its logic: where things live and which services it
// talks to. They come from the command line (and, for the service, its default local address).
struct Config {
    std::filesystem::path dataDir;       // the storage box and the documents folder
    std::filesystem::path tempDir;       // cached downloads
    std::filesystem::path assetRoot;     // generated pictures and sounds
    std::string serviceUrl = "http://127.0.0.1:8642";  // the race service's base address
    std::string moreGamesUrl;            // the more-games list; empty = serviceUrl + "/moregames/list"
    std::string storePage = "https://cindertrack.example/store/cindertrack2";  // where players rate the game
    std::string privacyPage = "https://cindertrack.example/privacy";
    std::string socialPage = "https://cindertrack.example/social";  // the maker's page on a social network
    std::string gamesStore = "https://cindertrack.example/store/";  // the other games' pages lie below it
    std::string country;                 // locale country override; empty = read the environment
    bool autopilot = false;              // the player's car drives itself in every race
    AdConfig ads;
};

}  // namespace game
