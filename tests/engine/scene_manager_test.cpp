/*
 * Drives a scene manager step by step on a headless runtime and checks how one scene replaces
 * another. Every test registers factories that build a LoggingScene, which counts its building,
 * its destruction and its timer's calls in a Log owned by the test. As the counts lie outside the
 * scene, they can still be read once the manager has destroyed it. gotoScene starts a change, and
 * the rt->step() calls after it carry the fade along.
 */
#include "engine/scene_manager.h"

#include <gtest/gtest.h>

#include "headless_runtime.h"

namespace {

struct Log {
    int built = 0;
    int destroyed = 0;
    int timerCalls = 0;
};

class LoggingScene : public engine::Scene {
public:
    LoggingScene(engine::Runtime& rt, Log& log) : log_(log) {
        ++log_.built;
        // The touch test hangs its tap handler on this rectangle, as the view's first child.
        view_->make<engine::Rect>(480, 320);
        // A timer the scene forgets to cancel: it must end with the scene.
        rt.timers.every(10, [this] { ++log_.timerCalls; }, 0, this);
    }
    ~LoggingScene() override { ++log_.destroyed; }

private:
    Log& log_;
};

}  // namespace

TEST(SceneManager, CrossFadesAndThenRemovesTheOldScene) {
    auto rt = headlessRuntime();
    // Declared before the manager and so destroyed after it: a scene still alive at the end of the
    // test writes to its Log from its destructor.
    Log a, b;
    engine::SceneManager scenes(*rt);
    scenes.add("a", [&] { return std::make_unique<LoggingScene>(*rt, a); });
    scenes.add("b", [&] { return std::make_unique<LoggingScene>(*rt, b); });
    scenes.gotoScene("a");
    for (int i = 0; i < 20; ++i) rt->step();
    // Kept because it is read again after the scene is gone, to see that the view has left its
    // parent.
    auto oldView = scenes.current()->view();
    EXPECT_FLOAT_EQ(oldView->alpha, 1.0f);

    scenes.gotoScene("b");
    auto newView = scenes.current()->view();
    EXPECT_EQ(scenes.currentName(), "b");
    EXPECT_EQ(rt->sceneLayer().numChildren(), 2u);
    for (int i = 0; i < 7; ++i) rt->step();  // about half of the fade
    EXPECT_GT(newView->alpha, 0.3f);
    EXPECT_LT(newView->alpha, 0.7f);
    EXPECT_NEAR(oldView->alpha + newView->alpha, 1.0f, 0.01f);
    EXPECT_TRUE(scenes.fading());

    for (int i = 0; i < 10; ++i) rt->step();
    EXPECT_FALSE(scenes.fading());
    EXPECT_FLOAT_EQ(newView->alpha, 1.0f);
    EXPECT_EQ(rt->sceneLayer().numChildren(), 1u);
    EXPECT_EQ(oldView->parent(), nullptr);
    EXPECT_EQ(a.destroyed, 1);
    int callsWhenGone = a.timerCalls;
    for (int i = 0; i < 10; ++i) rt->step();
    EXPECT_EQ(a.timerCalls, callsWhenGone);
    EXPECT_EQ(b.destroyed, 0);
}

TEST(SceneManager, TouchesAreBlockedWhileFading) {
    auto rt = headlessRuntime();
    Log log;
    engine::SceneManager scenes(*rt);
    scenes.add("a", [&] { return std::make_unique<LoggingScene>(*rt, log); });
    scenes.gotoScene("a");
    int taps = 0;
    auto& rect = *scenes.current()->view()->children().front();
    rect.onTap = [&](const engine::TapEvent&) { return ++taps, true; };
    // The first scene fades in as well, so a tap sent before any step must not reach the
    // rectangle.
    rt->tap(100, 100);
    EXPECT_EQ(taps, 0);
    for (int i = 0; i < 16; ++i) rt->step();
    rt->tap(100, 100);
    EXPECT_EQ(taps, 1);
}

TEST(SceneManager, UnknownSceneIsReportedAndChangesNothing) {
    auto rt = headlessRuntime();
    Log log;
    engine::SceneManager scenes(*rt);
    scenes.add("a", [&] { return std::make_unique<LoggingScene>(*rt, log); });
    scenes.gotoScene("a");
    std::string missing;
    scenes.onMissingScene = [&](const std::string& name) { missing = name; };
    scenes.gotoScene("nowhere");
    EXPECT_EQ(missing, "nowhere");
    EXPECT_EQ(scenes.currentName(), "a");
}

TEST(SceneManager, ChangeAskedForWhileFadingFinishesTheFirstFade) {
    auto rt = headlessRuntime();
    Log a, b, c;
    engine::SceneManager scenes(*rt);
    scenes.add("a", [&] { return std::make_unique<LoggingScene>(*rt, a); });
    scenes.add("b", [&] { return std::make_unique<LoggingScene>(*rt, b); });
    scenes.add("c", [&] { return std::make_unique<LoggingScene>(*rt, c); });
    scenes.gotoScene("a");
    // No step runs between these two changes, so the fade to b has hardly begun when c is asked
    // for. A fade takes about fourteen steps; the twenty below could not hold two in a row.
    scenes.gotoScene("b");
    scenes.gotoScene("c");
    for (int i = 0; i < 20; ++i) rt->step();
    EXPECT_EQ(rt->sceneLayer().numChildren(), 1u);
    EXPECT_EQ(a.destroyed + b.destroyed, 2);
    EXPECT_EQ(scenes.currentName(), "c");
}
