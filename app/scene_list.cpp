#include "app/scene_list.h"

#include "app/loading_scene.h"
#include "promo/ad_break_scene.h"
#include "race/race_scene.h"
#include "race/results_scene.h"
#include "menus/car_number_scene.h"
#include "menus/control_layout_scene.h"
#include "menus/garage_scene.h"
#include "menus/main_menu_scene.h"
#include "menus/race_settings_scene.h"
#include "menus/track_select_scene.h"
#include "promo/splash_scene.h"

namespace app {

void registerScenes(Game& game) {
    auto& scenes = game.scenes;
    scenes.add("loading", [&game] { return std::make_unique<LoadingScene>(game, "game"); });
    scenes.add("loading2", [&game] { return std::make_unique<LoadingScene>(game, "game2"); });
    scenes.add("game", [&game] { return std::make_unique<race::RaceScene>(game); });
    scenes.add("ad", [&game] { return std::make_unique<promo::AdBreakScene>(game); });
    scenes.add("results", [&game] { return std::make_unique<race::ResultsScene>(game); });
    scenes.add("loader", [&game] { return std::make_unique<promo::SplashScene>(game); });
    scenes.add("menu", [&game] { return std::make_unique<menus::MainMenuScene>(game); });
    scenes.add("selectcar", [&game] { return std::make_unique<menus::GarageScene>(game); });
    scenes.add("selecttrack", [&game] { return std::make_unique<menus::TrackSelectScene>(game); });
    scenes.add("racesettings", [&game] { return std::make_unique<menus::RaceSettingsScene>(game); });
    scenes.add("carnumber", [&game] { return std::make_unique<menus::CarNumberScene>(game); });
    scenes.add("butconfig", [&game] { return std::make_unique<menus::ControlLayoutScene>(game); });
}

}  // namespace app
