/*
 * Builds the whole lobby in its constructor: the ways into the online races on the left, the
 * player's car and name on the right. The car and the name are read from the stored settings once,
 * so a change made on another screen shows when the lobby is built again. The buttons hand leaveTo
 * the next scene and, where that scene depends on it, a step that sets the session globals.
 */
#include "online/lobby_scene.h"

#include <algorithm>

#include "game/coin_header.h"
#include "game/stored_settings.h"
#include "online/fit_text.h"
#include "racing/car_pictures.h"

namespace online {

namespace {

constexpr float kModesX = 110;
constexpr float kSideX = 355;

}  // namespace

LobbyScene::LobbyScene(game::Game& game) : MenuScreen(game) {
    background();
    title("images/titlemulti.png");
    game::CoinHeader(*view_, game_.coins());
    picture("images/win.png", 220, 48, kSideX, 124);

    button("images/butdownload.png", 170, 40, kModesX, 114, [this] {
        // MultiRaceSettingsScene reads createRace later to choose between creating and
        // challenging, so a value left from an earlier visit has to be replaced here.
        leaveTo("downloadrace", [this] { game_.g.online.createRace = false; });
    });
    button("images/butsearch.png", 170, 40, kModesX, 158, [this] {
        leaveTo("searchrace", [this] { game_.g.online.createRace = false; });
    });
    button("images/butcreate.png", 170, 40, kModesX, 202, [this] {
        leaveTo("selecttrack", [this] {
            // With true, the settings screen offers to create the race, leaves out Watch and goes
            // back to the track selection.
            game_.g.online.createRace = true;
            game_.g.mode = game::GameMode::Online;
        });
    });
    // The player's own best runs, raced without the race service.
    button("images/butmyghosts.png", 170, 40, kModesX, 246, [this] { leaveTo("myghosts"); });

    // The player's own side: the online car and the name others see.
    auto panel = view_->make<engine::Rect>(220, 118, engine::Color{0.05f, 0.07f, 0.11f, 0.6f});
    panel->x = kSideX;
    panel->y = 215;
    panel->stroke = {1, 1, 1, 0.18f};
    panel->strokeWidth = 1;
    const int carClass = static_cast<int>(game::wholeSetting(game_.scores, game::settings::MultiCarType));
    const int car = static_cast<int>(game::wholeSetting(game_.scores, game::settings::MultiCar));
    picture(racing::carPicture(carClass, car), 60, 60, kSideX - 55, 186);
    button("images/butselectcar.png", 110, 34, kSideX + 50, 186, [this] {
        leaveTo("selectcar", [this] { game_.g.mode = game::GameMode::Online; });
    });
    auto name = view_->make<engine::Text>("Username: " + game::textSetting(game_.scores, game::settings::UserName), 13,
                                          engine::Color{1, 1, 1, 1}, true);
    name->x = kSideX;
    name->y = 226;
    // The panel is 220 wide and has the same centre, so 200 leaves at least 10 free on each side.
    fitText(*name, 200);
    button("images/butupdate.png", 110, 30, kSideX, 253, [this] { leaveTo("update"); });

    auto back = [this] { leaveTo("menu"); };
    backButton(back);
    setBack(back);
}

}  // namespace online
