/*
 * Drives the main menu and the options panel that slides in over it. Switches in the panel must
 * save at once, so the tests compare the box on disk with the picture shown, the audio or the
 * vibration count. The mode buttons are judged by the scene they open and the game mode they leave
 * behind. Leaving the game goes through an alert, which the tests answer by button number.
 */
#include <gtest/gtest.h>

#include "menu_fixture.h"

namespace {

class MainMenu : public MenuFixture {
protected:
    void openOptions() {
        open("menu");
        tapOn("images/butsettings.png");
        run(30);  // the panel comes in 300 ms after the tap and slides for 500 ms
    }
};

TEST_F(MainMenu, DifficultyAndCameraGoRoundAndAreSavedAtOnce) {
    scores->store("Difficulty", 3);
    scores->store("Camera", 2);
    openOptions();
    tapOn("images/butdif3.png");
    EXPECT_EQ(reopened()->number("Difficulty"), 1);
    EXPECT_EQ(pictures("images/butdif1.png").size(), 1u);
    tapOn("images/camera2.png");
    // This picture exists only if the tap before has swapped it in, so the two taps also prove the
    // step from 2 to 3 before 3 wraps to 1.
    tapOn("images/camera3.png");
    EXPECT_EQ(reopened()->number("Camera"), 1);
    EXPECT_EQ(pictures("images/camera1.png").size(), 1u);
}

TEST_F(MainMenu, SoundOffStopsEverySoundAndSoundOnStartsTheMusic) {
    scores->store("SoundOn", false);
    // Something on a channel other than the music's, so that switching the sound off can be seen
    // to stop more than the music.
    rt->audio().play(game->sounds.BeepSound, 4, true);
    openOptions();
    EXPECT_FALSE(rt->audio().isPlaying(2)) << "a silent menu";
    EXPECT_TRUE(picture("images/butsoundoff.png")->isVisible);
    // The same picture takes the tap in both states; the off picture only shows or hides to mark
    // the state.
    tapOn("images/butsoundon.png");
    EXPECT_TRUE(rt->audio().isPlaying(2));
    EXPECT_EQ(rt->audio().plays().back().sound, game->sounds.MenuMusic);
    EXPECT_FALSE(picture("images/butsoundoff.png")->isVisible);
    tapOn("images/butsoundon.png");
    EXPECT_FALSE(rt->audio().isPlaying(2));
    EXPECT_FALSE(rt->audio().isPlaying(4));
    EXPECT_EQ(reopened()->boolean("SoundOn"), false);
}

TEST_F(MainMenu, OnlySwitchingVibrationOnVibrates) {
    openOptions();
    // Vibration starts switched on, so the first tap turns it off and must not vibrate, and the
    // second turns it on and vibrates once.
    tapOn("images/butvibeon.png");
    EXPECT_EQ(rt->vibrations(), 0);
    EXPECT_EQ(reopened()->boolean("VibeOn"), false);
    tapOn("images/butvibeon.png");
    EXPECT_EQ(rt->vibrations(), 1);
    EXPECT_EQ(reopened()->boolean("VibeOn"), true);
}

TEST_F(MainMenu, ThePanelTakesThePlaceOfTheModeButtonsAndBackBringsThemBack) {
    openOptions();
    // A negative x puts the picture's centre beyond the left edge. The mode buttons and the panel
    // swap places, so one is on screen while the other waits out there.
    EXPECT_LT(picture("images/butsinglerace.png")->toContent({0, 0}).x, 0);
    EXPECT_FLOAT_EQ(picture("images/butconfig.png")->toContent({0, 0}).x, 240);
    tapOn("images/butback.png");
    run(30);
    EXPECT_FLOAT_EQ(picture("images/butsinglerace.png")->toContent({0, 0}).x, 110);
    EXPECT_LT(picture("images/butconfig.png")->toContent({0, 0}).x, 0);
}

TEST_F(MainMenu, TheBackKeyAsksBeforeLeavingEvenWithThePanelOpen) {
    openOptions();
    key("back");
    EXPECT_EQ(alertTitle(), "Exit Game?");
    // Button 2 stays in the game and button 1 leaves it. The first answer closes the alert, so the
    // key is pressed again for the second.
    answerAlert(2);
    EXPECT_FALSE(rt->quitRequested());
    EXPECT_FLOAT_EQ(picture("images/butconfig.png")->toContent({0, 0}).x, 240) << "the panel stays open";
    key("back");
    answerAlert(1);
    EXPECT_TRUE(rt->quitRequested());
    EXPECT_EQ(rt->exitCode(), 0);
}

TEST_F(MainMenu, ModeButtonsSetTheGameTypeOnTheirWay) {
    standIn({"startchamp"});
    struct Case {
        const char* button;
        const char* scene;
        game::GameMode mode;
    };
    for (const Case& c : std::vector<Case>{{"images/butsinglerace.png", "selectcar", game::GameMode::Single},
                                           {"images/butshop.png", "selectcar", game::GameMode::Shop},
                                           {"images/butchampionship.png", "startchamp", game::GameMode::Champ}}) {
        open("menu");
        tapOn(c.button);
        EXPECT_EQ(scenes->currentName(), c.scene);
        EXPECT_EQ(game->g.mode, c.mode);
    }
}

TEST_F(MainMenu, OnlineLeadsToSignUpWithoutAnAccountAndToTheLobbyWithOne) {
    standIn({"signup", "multi"});
    // A mode that online play would not set, so a change made by the menu would show.
    game->g.mode = game::GameMode::Shop;
    open("menu");
    tapOn("images/butmulti.png");
    EXPECT_EQ(scenes->currentName(), "signup");
    scores->store("UserID", 17);
    open("menu");
    tapOn("images/butmulti.png");
    EXPECT_EQ(scenes->currentName(), "multi");
    EXPECT_EQ(game->g.mode, game::GameMode::Shop) << "the lobby sets it itself";
}

TEST_F(MainMenu, APartThisBuildLacksIsReportedAndTheMenuStays) {
    scenes->remove("info");
    open("menu");
    tapOn("images/butinfo.png");
    EXPECT_EQ(alertTitle(), "Not Available");
    answerAlert(1);
    EXPECT_EQ(scenes->currentName(), "menu");
}

TEST_F(MainMenu, TheKeyboardMovesTheFocusAndEnterPresses) {
    open("menu");
    key("down");  // the first press only shows the focus, on the first button
    key("down");
    key("enter");
    EXPECT_EQ(scenes->currentName(), "selectcar");
    // The shop button leads to selectcar too, so only the mode tells which button had the focus.
    EXPECT_EQ(game->g.mode, game::GameMode::Single);
}

}  // namespace
