/*
 * Ties each scene name to a function that builds the scene. Registering builds nothing: the
 * lambdas are handed to game.scenes, and a scene object is made when its lambda is called, anew on
 * each call through std::make_unique. The lambdas hold the game by reference, so it must outlive
 * them. Start-up registers the names before it opens the first scene.
 */
#include "app/scene_list.h"

#include "racing/loading_scene.h"
#include "champ/champ_final_scene.h"
#include "champ/champ_heat_scene.h"
#include "champ/champ_race_settings_scene.h"
#include "champ/champ_results_scene.h"
#include "champ/champ_settings_scene.h"
#include "champ/champ_standings_scene.h"
#include "champ/champ_start_scene.h"
#include "champ/start_champ_scene.h"
#include "promo/ad_break_scene.h"
#include "racing/race_scene.h"
#include "racing/results_scene.h"
#include "ghost/online_race_scene.h"
#include "ghost/online_results_scene.h"
#include "menus/car_number_scene.h"
#include "menus/control_layout_scene.h"
#include "menus/garage_scene.h"
#include "menus/keys_scene.h"
#include "menus/main_menu_scene.h"
#include "menus/more_options_scene.h"
#include "menus/race_settings_scene.h"
#include "menus/track_select_scene.h"
#include "promo/splash_scene.h"
#include "ghost/download_scene.h"
#include "ghost/my_ghosts_scene.h"
#include "ghost/upload_scenes.h"
#include "ghost/watch_race_scene.h"
#include "online/lobby_scene.h"
#include "online/multi_race_settings_scene.h"
#include "online/race_browser_scene.h"
#include "online/race_search_scene.h"
#include "online/signup_scene.h"
#include "online/update_scene.h"
#include "promo/info_scene.h"
#include "promo/more_games_scene.h"

namespace app {

// Scene names are plain text, so the compiler does not notice a misspelt or renamed one; going to
// an unregistered name reaches the missing-scene handler set in run(). The same names can be typed
// after --scene, so renaming one also changes what the command line accepts. A new scene needs its
// header above and a line here.
void registerScenes(game::Game& game) {
    auto& scenes = game.scenes;
    // Both loading entries share one class and differ in the scene that follows: "loading" leads
    // to "game" and "loading2" to "game2". The name passed on must match an entry in this list.
    scenes.add("loading", [&game] { return std::make_unique<racing::LoadingScene>(game, "game"); });
    scenes.add("loading2", [&game] { return std::make_unique<racing::LoadingScene>(game, "game2"); });
    scenes.add("game", [&game] { return std::make_unique<racing::RaceScene>(game); });
    scenes.add("ad", [&game] { return std::make_unique<promo::AdBreakScene>(game); });
    scenes.add("results", [&game] { return std::make_unique<racing::ResultsScene>(game); });
    // Made by a function instead of a named class, so what is built is decided inside
    // openOnlineRace.
    scenes.add("game2", [&game] { return ghost::openOnlineRace(game); });
    scenes.add("multiresults", [&game] { return std::make_unique<ghost::OnlineResultsScene>(game); });
    // Default value of CommandLine::scene, so a start without --scene opens this one. Renaming it
    // means changing that default too.
    scenes.add("loader", [&game] { return std::make_unique<promo::SplashScene>(game); });
    // The scene-shown handler in run() compares against this exact name before it calls
    // engine::laterFilesHere(); under another name that call would no longer happen.
    scenes.add("menu", [&game] { return std::make_unique<menus::MainMenuScene>(game); });
    scenes.add("selectcar", [&game] { return std::make_unique<menus::GarageScene>(game); });
    scenes.add("selecttrack", [&game] { return std::make_unique<menus::TrackSelectScene>(game); });
    // One of three race settings scenes, each with a class of its own: this one,
    // "champracesettings" and "multiracesettings".
    scenes.add("racesettings", [&game] { return std::make_unique<menus::RaceSettingsScene>(game); });
    scenes.add("carnumber", [&game] { return std::make_unique<menus::CarNumberScene>(game); });
    scenes.add("butconfig", [&game] { return std::make_unique<menus::ControlLayoutScene>(game); });
    scenes.add("keys", [&game] { return std::make_unique<menus::KeysScene>(game); });
    scenes.add("moreoptions", [&game] { return std::make_unique<menus::MoreOptionsScene>(game); });
    scenes.add("startchamp", [&game] { return std::make_unique<champ::StartChampScene>(game); });
    scenes.add("champsettings", [&game] { return std::make_unique<champ::ChampSettingsScene>(game); });
    scenes.add("champstart", [&game] { return std::make_unique<champ::ChampStartScene>(game); });
    scenes.add("champracesettings", [&game] { return std::make_unique<champ::ChampRaceSettingsScene>(game); });
    scenes.add("champheat", [&game] { return std::make_unique<champ::ChampHeatScene>(game); });
    scenes.add("champresults", [&game] { return std::make_unique<champ::ChampResultsScene>(game); });
    scenes.add("champstandings", [&game] { return std::make_unique<champ::ChampStandingsScene>(game); });
    scenes.add("champfinal", [&game] { return std::make_unique<champ::ChampFinalScene>(game); });
    scenes.add("multi", [&game] { return std::make_unique<online::LobbyScene>(game); });
    scenes.add("signup", [&game] { return std::make_unique<online::SignupScene>(game); });
    scenes.add("update", [&game] { return std::make_unique<online::UpdateScene>(game); });
    // Easy to confuse with "download" below: this name opens the race browser, the other
    // ghost::DownloadScene.
    scenes.add("downloadrace", [&game] { return std::make_unique<online::RaceBrowserScene>(game); });
    scenes.add("searchrace", [&game] { return std::make_unique<online::RaceSearchScene>(game); });
    scenes.add("multiracesettings", [&game] { return std::make_unique<online::MultiRaceSettingsScene>(game); });
    scenes.add("download", [&game] { return std::make_unique<ghost::DownloadScene>(game); });
    // Like "game2", this goes through a function that chooses the object to return.
    scenes.add("watchrace", [&game] { return ghost::openWatchRace(game); });
    scenes.add("myghosts", [&game] { return std::make_unique<ghost::MyGhostsScene>(game); });
    scenes.add("upload", [&game] { return std::make_unique<ghost::UploadScene>(game); });
    scenes.add("uploadcomplete", [&game] { return std::make_unique<ghost::UploadCompleteScene>(game); });
    scenes.add("uploaderror", [&game] { return std::make_unique<ghost::UploadErrorScene>(game); });
    scenes.add("300rule", [&game] { return std::make_unique<ghost::RaceTooLongScene>(game); });
    scenes.add("info", [&game] { return std::make_unique<promo::InfoScene>(game); });
    scenes.add("more", [&game] { return std::make_unique<promo::MoreGamesScene>(game); });
}

}  // namespace app
