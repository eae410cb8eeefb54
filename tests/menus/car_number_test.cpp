/*
 * Drives the car number and button layout screens through MenuFixture. Each case stores a start
 * value, opens the scene, taps one picture and reads the result through a second connection to the
 * box file, so a change counts only once it is saved. The pictures are then checked against the
 * same value. The last test takes both ways back to the menu.
 */
#include <gtest/gtest.h>

#include "menu_fixture.h"

namespace {

using RaceNumber = MenuFixture;

TEST_F(RaceNumber, StepsStopAtOneAndNinetyNineAndDimTheButtonsThere) {
    struct Case {
        int start;
        const char* button;
        int end;
        bool minusDimmed, plusDimmed;
    };
    // The buttons ending in 1 step by one and those ending in 2 by ten, and the result is held
    // within 1 to 99: 95 plus ten gives 99, and 5 minus ten gives 1.
    const std::vector<Case> cases = {
        {95, "images/butup2.png", 99, false, true},  {99, "images/butdown1.png", 98, false, false},
        {5, "images/butdown2.png", 1, true, false},  {7, "images/butdown2.png", 1, true, false},
        {1, "images/butdown1.png", 1, true, false},  {1, "images/butup1.png", 2, false, false},
        {50, "images/butup2.png", 60, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " " + c.button);
        scores->store("CarNumber", c.start);
        open("carnumber");
        tapOn(c.button);
        EXPECT_EQ(reopened()->number("CarNumber"), c.end);
        EXPECT_TRUE(showsText(std::to_string(c.end)));
        for (const char* minus : {"images/butdown1.png", "images/butdown2.png"})
            EXPECT_EQ(picture(minus)->alpha == 0.5f, c.minusDimmed) << minus;
        for (const char* plus : {"images/butup1.png", "images/butup2.png"})
            EXPECT_EQ(picture(plus)->alpha == 0.5f, c.plusDimmed) << plus;
    }
}

TEST_F(RaceNumber, TheLayoutGoesRoundBothWaysAndOnlyItsPictureShows) {
    struct Case {
        int start;
        const char* arrow;
        int end;
    };
    // A stored layout other than 1 and 2 is layout 3.
    for (const Case& c : std::vector<Case>{{1, "images/butright.png", 2}, {3, "images/butright.png", 1},
                                           {1, "images/butleft.png", 3}, {2, "images/butleft.png", 1},
                                           {4, "images/butright.png", 1}, {7, "images/butleft.png", 2}}) {
        // Both 4 and 7 count as 3 here, so right wraps 4 round to 1 and left takes 7 to 2.
        scores->store("ButConfig", c.start);
        open("butconfig");
        tapOn(c.arrow);
        EXPECT_EQ(reopened()->number("ButConfig"), c.end);
        for (int layout = 1; layout <= 3; ++layout)
            EXPECT_EQ(picture("images/config" + std::to_string(layout) + ".png")->isVisible, layout == c.end);
    }
}

TEST_F(RaceNumber, BothScreensGoBackToTheMenu) {
    for (const char* scene : {"carnumber", "butconfig"}) {
        open(scene);
        key("back");
        EXPECT_EQ(scenes->currentName(), "menu");
        // The key has already left the scene, so it is opened anew for the button.
        open(scene);
        tapOn("images/butback.png");
        EXPECT_EQ(scenes->currentName(), "menu");
    }
}

}  // namespace
