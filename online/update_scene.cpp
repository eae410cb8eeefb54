#include "online/update_scene.h"

namespace online {

UpdateScene::UpdateScene(game::Game& game) : NameScreen(game) {
    showNameField(game_.scores.text("UserName").value_or(""));
    auto back = [this] { leaveWithoutField("multi"); };
    backButton(back);
    setBack(back);
}

}  // namespace online
