#include "app/scene_list.h"

#include "app/loading_scene.h"

namespace app {

void registerScenes(Game& game) {
    auto& scenes = game.scenes;
    scenes.add("loading", [&game] { return std::make_unique<LoadingScene>(game, "game"); });
    scenes.add("loading2", [&game] { return std::make_unique<LoadingScene>(game, "game2"); });
}

}  // namespace app
