#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/alert.h"
#include "tests/app/display_search.h"
#include "tests/app/game_fixture.h"

// A started game for driving the menu screens as a player would: taps on their pictures, keys,
// and empty stand-ins for the scenes they lead to.
class MenuFixture : public GameFixture {
protected:
    // A scene that only records that it was opened.
    class Stub : public engine::Scene {};

    // Puts an empty stand-in in place of each named scene, so that a test sees only that the
    // screen it drives leads there, whatever the real scene would then do (such as ask the network).
    void standIn(const std::vector<std::string>& names) {
        for (const auto& name : names) scenes->add(name, [] { return std::make_unique<Stub>(); });
    }

    // Opens a scene and waits for its cross-fade, after which it takes taps. What the test stored
    // before is saved first, as if an earlier run had left it.
    void open(const std::string& scene) {
        scores->save();
        scenes->gotoScene(scene);
        settle();
    }
    void settle() { run(20); }

    // The pictures of the scene shown, in drawing order, that show `path`.
    std::vector<std::shared_ptr<engine::Image>> pictures(const std::string& path) const {
        return imagesWithPath(*scenes->current()->view(), path);
    }
    std::shared_ptr<engine::Image> picture(const std::string& path, size_t index = 0) const {
        auto found = pictures(path);
        EXPECT_LT(index, found.size()) << "no picture " << path;
        return index < found.size() ? found[index] : nullptr;
    }
    std::vector<std::shared_ptr<engine::Text>> texts() const {
        std::vector<std::shared_ptr<engine::Text>> found;
        collectAll<engine::Text>(*scenes->current()->view(), [](const engine::Text&) { return true; }, found);
        return found;
    }
    bool showsText(const std::string& text) const {
        for (auto& t : texts())
            if (t->text() == text && t->shownOnScreen()) return true;
        return false;
    }

    // A tap where the picture is on screen now.
    void tapOn(const std::shared_ptr<engine::DisplayObject>& object) {
        ASSERT_TRUE(object);
        engine::Point centre = object->toContent({0, 0});
        rt->tap(centre.x, centre.y);
    }
    void tapOn(const std::string& path, size_t index = 0) { tapOn(picture(path, index)); }
    void key(const std::string& name) {
        rt->key({name, true});
        rt->key({name, false});
    }

    std::string alertTitle() { return engine::shownAlertTitle(*rt).value_or(""); }
    void answerAlert(int button) {
        auto centre = engine::alertButtonCentre(*rt, button);
        ASSERT_TRUE(centre);
        rt->tap(centre->x, centre->y);
    }

    double stored(const std::string& key) const { return scores->number(key).value_or(-1); }
    // What the disk holds, read through a second connection to the box file.
    std::unique_ptr<engine::StorageBox> reopened() const { return engine::StorageBox::open(dir.path() / "scores.db"); }
};
