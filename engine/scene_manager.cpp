/*
 * Builds scenes from registered factories and swaps them with a cross-fade that runs on the
 * runtime's tweens. A change adds the next view to the scene layer, turns the current scene into
 * the leaving one and blocks touches until finishFade runs, either from the fade-in's completion
 * or from the next change. A scene that has left waits in retired_ for the frame listener to
 * destroy it.
 */
#include "engine/scene_manager.h"

namespace engine {

SceneManager::SceneManager(Runtime& runtime) : runtime_(runtime) {
    runtime_.onFrame([this] { retired_.clear(); }, this);
}

SceneManager::~SceneManager() {
    runtime_.releaseOwner(this);
    for (auto* scene : {leaving_.get(), current_.get()}) {
        if (!scene) continue;
        runtime_.releaseOwner(scene);
        scene->view()->removeSelf();
    }
}

void SceneManager::add(const std::string& name, SceneFactory factory) { factories_[name] = std::move(factory); }

void SceneManager::gotoScene(const std::string& name) {
    if (building_) {
        queued_ = name;
        return;
    }
    change(name);
    // Building a scene may queue another, so this repeats until none is left; of several names
    // asked for during one build, the last wins.
    while (!queued_.empty()) {
        std::string next = std::move(queued_);
        queued_.clear();
        change(next);
    }
}

void SceneManager::change(const std::string& name) {
    auto factory = factories_.find(name);
    if (factory == factories_.end()) {
        if (onMissingScene) onMissingScene(name);
        return;
    }
    // leaving_ has room for one scene, so a fade still running is completed first.
    if (leaving_) finishFade();

    building_ = true;
    std::unique_ptr<Scene> next;
    if (onSceneShown) onSceneShown(name);
    next = factory->second();
    building_ = false;
    if (!next) return;

    auto& layer = runtime_.sceneLayer();
    next->view()->alpha = 0;
    layer.insert(next->view());
    leaving_ = std::move(current_);
    current_ = std::move(next);
    currentName_ = name;

    runtime_.setTouchesBlocked(true);
    TweenTo fadeIn;
    fadeIn.alpha = 1.0f;
    fadeIn.time = kCrossFadeMs;
    fadeIn.onComplete = [this] { finishFade(); };
    runtime_.tweens.to(current_->view(), fadeIn, this);
    if (leaving_) {
        TweenTo fadeOut;
        fadeOut.alpha = 0.0f;
        fadeOut.time = kCrossFadeMs;
        runtime_.tweens.to(leaving_->view(), fadeOut, this);
    }
}

void SceneManager::finishFade() {
    // Cancels tweens only: the frame listener has the same owner and must survive to empty
    // retired_.
    runtime_.tweens.cancelOwnedBy(this);
    if (current_) current_->view()->alpha = 1;
    if (leaving_) {
        leaving_->view()->removeSelf();
        runtime_.releaseOwner(leaving_.get());
        // The old scene may be the one whose handler is running right now: destroy it next frame.
        retired_.push_back(std::move(leaving_));
        runtime_.releaseUnusedPicturesAfterNextDraw();
    }
    runtime_.setTouchesBlocked(false);
}

}  // namespace engine
