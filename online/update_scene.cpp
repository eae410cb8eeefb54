/*
 * Opens the name field filled with the stored user name and ignores the back key.
 */
#include "online/update_scene.h"

#include "game/stored_settings.h"

namespace online {

UpdateScene::UpdateScene(game::Game& game) : NameScreen(game) {
    showNameField(game::textSetting(game_.scores, game::settings::UserName));
    setBack([] {});
}

}  // namespace online
