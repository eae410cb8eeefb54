/*
 * Checks the opening screen by counting steps, 30 to the second: when it gives way to the menu,
 * when the consent notice holds it back, and which sound it plays. The region and consent are
 * stored before the scene opens, as they decide which way it goes.
 */
#include <gtest/gtest.h>

#include "menu_fixture.h"

namespace {

class Splash : public MenuFixture {
protected:
    // Does not use `open`, whose 20 steps of settling would count towards the times measured here.
    void start(bool isEU, bool hasConsent) {
        scores->store("isEU", isEU);
        scores->store("HasConsent", hasConsent);
        scenes->gotoScene("loader");
    }
    bool consentShown() { return picture("consent/accept.png")->shownOnScreen(); }
};

TEST_F(Splash, OutsideTheEuTheMenuOpensAfterFourSecondsWhateverTheConsent) {
    for (bool hasConsent : {false, true}) {
        start(false, hasConsent);
        // Four seconds are 120 steps, so the menu must be absent after 119 and there after 121.
        run(119);
        EXPECT_EQ(scenes->currentName(), "loader");
        EXPECT_FALSE(consentShown());
        run(2);
        EXPECT_EQ(scenes->currentName(), "menu");
    }
}

TEST_F(Splash, InTheEuTheNoticeWaitsForAcceptAndIsAskedOnlyOnce) {
    start(true, false);
    run(104);
    EXPECT_FALSE(consentShown());
    run(2);
    EXPECT_TRUE(consentShown());
    run(600);
    EXPECT_EQ(scenes->currentName(), "loader");

    tapOn("consent/privacy.png");
    EXPECT_TRUE(consentShown()) << "the privacy page leaves the notice in place";
    // `value_or(true)` makes a missing value fail too: the refusal must still be stored.
    EXPECT_FALSE(scores->boolean("HasConsent").value_or(true));
    tapOn("consent/accept.png");
    EXPECT_EQ(scenes->currentName(), "menu");
    EXPECT_EQ(reopened()->boolean("HasConsent"), true);

    scenes->gotoScene("loader");
    run(121);
    EXPECT_EQ(scenes->currentName(), "menu");
}

TEST_F(Splash, TheBackKeyDoesNothingAndSoundOffIsSilent) {
    scores->store("SoundOn", false);
    start(true, false);
    run(110);
    key("back");
    EXPECT_EQ(scenes->currentName(), "loader");
    EXPECT_TRUE(consentShown());
    for (const auto& play : rt->audio().plays()) EXPECT_NE(play.sound, game->sounds.BlinkSound);
}

TEST_F(Splash, PlaysTheBlinkOnItsChannel) {
    start(false, false);
    ASSERT_FALSE(rt->audio().plays().empty());
    EXPECT_EQ(rt->audio().plays().back().sound, game->sounds.BlinkSound);
    EXPECT_EQ(rt->audio().plays().back().channel, 13);
}

}  // namespace
