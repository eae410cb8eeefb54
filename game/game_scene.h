#pragma once
#include <functional>

#include "game/game.h"
#include "game/progress_saving.h"
#include "engine/scene_manager.h"

namespace game {

// Base of every scene of the game: clears the back-key action as the scene is built, and registers
// the scene's timers and listeners with the scene as owner, so they end with it.
class GameScene : public engine::Scene {
protected:
    // Changing screens is one more chance to write what an earlier save could not.
    explicit GameScene(Game& game) : game_(game) {
        game_.g.backFunc = nullptr;
        if (game_.scores.has_unsaved_changes()) saveProgress(game_, SaveKind::Setting);
    }
    ~GameScene() override { game_.rt.releaseOwner(this); }

    void setBack(std::function<void()> action) {
        if (game_.g.isAndroid) game_.g.backFunc = std::move(action);
    }
    engine::TimerId after(double ms, std::function<void()> action) {
        return game_.rt.timers.after(ms, std::move(action), this);
    }
    engine::TweenId tween(const std::shared_ptr<engine::DisplayObject>& object, engine::TweenTo to) {
        return game_.rt.tweens.to(object, std::move(to), this);
    }
    // Leaving a screen is one more chance too.
    void gotoScene(const std::string& name) {
        if (game_.scores.has_unsaved_changes()) saveProgress(game_, SaveKind::Setting);
        game_.scenes.gotoScene(name);
    }

    Game& game_;
};

}  // namespace game
