/*
 * Checks how app::routeBackKey handles a single key event: the return value says whether the key
 * was swallowed, and a counter in g.backFunc shows whether the action ran. Each case builds fresh
 * globals and bindings, so no state carries over.
 */
#include "app/back_key.h"

#include <gtest/gtest.h>

TEST(BackKey, RoutesOnlyBackGoingDownAndSwallowsBackAndMenu) {
    struct Case {
        const char* key;
        bool down;
        bool handled;
        int calls;
    };
    for (const Case& c : {Case{"back", true, true, 1}, {"back", false, true, 0}, {"menu", true, true, 0},
                          {"menu", false, true, 0}, {"volumeUp", true, false, 0}, {"volumeDown", true, false, 0},
                          {"left", true, false, 0}}) {
        game::SessionGlobals g;
        game::ControlBindings bindings;
        int calls = 0;
        g.backFunc = [&] { ++calls; };
        EXPECT_EQ(app::routeBackKey(g, bindings, {c.key, c.down}), c.handled) << c.key;
        EXPECT_EQ(calls, c.calls) << c.key;
    }
}

TEST(BackKey, WithoutAnActionTheKeyIsStillSwallowed) {
    game::SessionGlobals g;
    game::ControlBindings bindings;
    EXPECT_TRUE(app::routeBackKey(g, bindings, {"back", true}));
}

TEST(BackKey, AnActionThatReplacesItselfRunsOnce) {
    game::SessionGlobals g;
    game::ControlBindings bindings;
    int calls = 0;
    // The action overwrites the very function being run, so the routing must keep the callable
    // alive until it returns.
    g.backFunc = [&] {
        ++calls;
        g.backFunc = nullptr;  // as a scene change does
    };
    app::routeBackKey(g, bindings, {"back", true});
    EXPECT_EQ(calls, 1);
}
