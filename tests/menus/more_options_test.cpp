/*
 * Drives the further options screen, which is reached from the menu's options panel: two volumes,
 * the screen mode and vsync. Each tap must do three things at once: save the value, apply it to
 * the running audio or window, and show it. The tests therefore check the disk, the runtime and
 * the pictures after a tap.
 */
#include <gtest/gtest.h>

#include "game/menu_screen.h"
#include "game/sound_levels.h"
#include "menu_fixture.h"

namespace {

class MoreOptions : public MenuFixture {
protected:
    float effectsVolume() const { return rt->audio().volume(engine::Audio::kChannels); }
};

TEST_F(MoreOptions, TheOptionsPanelLeadsHereAndBackLeadsToTheMenu) {
    open("menu");
    tapOn("images/butsettings.png");
    run(30);
    tapOn("images/butmoreoptions.png");
    settle();
    EXPECT_EQ(scenes->currentName(), "moreoptions");
    tapOn("images/butback.png");
    settle();
    EXPECT_EQ(scenes->currentName(), "menu");
}

// Music plays on channel 2; every other channel plays effects.
TEST_F(MoreOptions, VolumesStepByTenStopAtTheirBoundsAndApplyAtOnce) {
    scores->store("MusicVolume", 20);
    open("moreoptions");
    EXPECT_TRUE(showsText("20%"));
    // The music's buttons are drawn first, so index 0 is the music and index 1 the effects.
    const auto musicDown = picture("images/butdown.png", 0), effectsUp = picture("images/butup.png", 1);
    // Three taps from 20 give 10, 0 and 0 again, so the last one tests the lower bound.
    for (int i = 0; i < 3; ++i) tapOn(musicDown);
    EXPECT_EQ(reopened()->number("MusicVolume"), 0);
    EXPECT_TRUE(showsText("0%"));
    EXPECT_FLOAT_EQ(rt->audio().volume(game::kMusicChannel), 0.0f);
    EXPECT_FLOAT_EQ(musicDown->alpha, game::kDimmed);
    tapOn(effectsUp);
    EXPECT_EQ(reopened()->number("EffectsVolume"), 100) << "already at the top";
    tapOn("images/butdown.png", 1);
    EXPECT_EQ(reopened()->number("EffectsVolume"), 90);
    EXPECT_FLOAT_EQ(effectsVolume(), 0.9f);
    EXPECT_FLOAT_EQ(rt->audio().volume(1), 0.9f);
    EXPECT_FLOAT_EQ(rt->audio().volume(game::kMusicChannel), 0.0f) << "the music keeps its own";
}

TEST_F(MoreOptions, ScreenAndVsyncSwitchesStoreApplyAndShowTheirState) {
    open("moreoptions");
    ASSERT_EQ(pictures("images/butwindowed.png").size(), 1u);
    // The picture names the present state, so a tap on the windowed one turns the full screen on.
    tapOn("images/butwindowed.png");
    EXPECT_TRUE(rt->fullscreen());
    EXPECT_EQ(reopened()->boolean("FullScreen"), true);
    EXPECT_EQ(pictures("images/butfullscreen.png").size(), 1u);
    tapOn("images/butvsyncon.png");
    EXPECT_FALSE(rt->vsync());
    EXPECT_EQ(reopened()->boolean("VSync"), false);
    EXPECT_EQ(pictures("images/butvsyncoff.png").size(), 1u);
    // F11 leaves the full screen: the switch follows, and turns it on again.
    rt->toggleFullscreen();
    // The scene notices a change made outside it on its next tick.
    run(1);
    EXPECT_EQ(pictures("images/butwindowed.png").size(), 1u);
    tapOn("images/butwindowed.png");
    EXPECT_TRUE(rt->fullscreen());
    EXPECT_EQ(reopened()->boolean("FullScreen"), true);
}

}  // namespace
