#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/runtime.h"

namespace engine {

// A screen of the game. Its constructor builds everything it shows into view() and installs its
// listeners and timers (registered with the scene itself as owner); its destructor is the clean-up
// the manager runs when the scene has been left. Whatever the scene left registered under its
// name is released with it, so nothing can call into a scene that is gone.
class Scene {
public:
    virtual ~Scene() = default;
    const std::shared_ptr<Group>& view() const { return view_; }

protected:
    std::shared_ptr<Group> view_ = std::make_shared<Group>();
};

using SceneFactory = std::function<std::unique_ptr<Scene>()>;

// Shows one scene at a time and changes scenes by name with a cross-fade: the next scene is built,
// faded in over the old one while the old one fades out, then the old one is removed and destroyed.
class SceneManager {
public:
    static constexpr double kCrossFadeMs = 500;

    explicit SceneManager(Runtime& runtime);
    ~SceneManager();

    void add(const std::string& name, SceneFactory factory);
    bool has(const std::string& name) const { return factories_.count(name) > 0; }
    void remove(const std::string& name) { factories_.erase(name); }

    // Changes to the named scene. A change asked for while a scene is being built happens right
    // after that scene is built. An unknown name changes nothing and is reported to onMissingScene.
    void gotoScene(const std::string& name);

    const std::string& currentName() const { return currentName_; }
    Scene* current() const { return current_.get(); }
    bool fading() const { return leaving_ != nullptr; }

    std::function<void(const std::string& name)> onMissingScene;
    std::function<void(const std::string& name)> onSceneShown;  // called as each scene is built

private:
    void change(const std::string& name);
    void finishFade();

    Runtime& runtime_;
    std::map<std::string, SceneFactory> factories_;
    std::unique_ptr<Scene> current_, leaving_;
    std::vector<std::unique_ptr<Scene>> retired_;
    std::string currentName_;
    bool building_ = false;
    std::string queued_;
};

}  // namespace engine
