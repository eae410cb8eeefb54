// What a screen of each shape shows of the content coordinates, filled and letter-boxed.

#include "engine/screen_shape.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ScreenShape, TheContentAreaStaysWholeAndCentredAndTheRestFollowsTheScreen) {
    struct Case {
        const char* name;
        int w, h;
        bool letterBox;
        float left, top, right, bottom;
    };
    // The expected edges follow from a content area of 480 x 320 points, scaled by the smaller of
    // w/480 and h/320. For 1920 x 1080 that is 3.375, so the screen is 1920/3.375 = 568.9 points
    // wide, rounded to 569, and the 89 extra points are split into 44.5 a side. At 1024 x 768 the
    // width decides, and a height of 360 leaves 20 above and below.
    for (const Case& c : {Case{"3:2 window", 960, 640, false, 0, 0, 480, 320},
                          Case{"16:9 screen", 1920, 1080, false, -44.5f, 0, 524.5f, 320},
                          Case{"phone held sideways", 2340, 1080, false, -106.5f, 0, 586.5f, 320},
                          Case{"4:3 screen", 1024, 768, false, 0, -20, 480, 340},
                          Case{"16:9 letter-boxed", 1920, 1080, true, 0, 0, 480, 320},
                          Case{"no size yet", 0, 0, false, 0, 0, 480, 320}}) {
        SCOPED_TRACE(c.name);
        const engine::ScreenShape s = engine::screenShapeFor(c.w, c.h, c.letterBox);
        EXPECT_FLOAT_EQ(s.left, c.left);
        EXPECT_FLOAT_EQ(s.top, c.top);
        EXPECT_FLOAT_EQ(s.right, c.right);
        EXPECT_FLOAT_EQ(s.bottom, c.bottom);
        EXPECT_EQ(s.letterBoxed, c.letterBox);
        // Whole content points, for the renderer's logical size.
        EXPECT_FLOAT_EQ(s.width(), std::round(s.width()));
        EXPECT_FLOAT_EQ(s.height(), std::round(s.height()));
    }
}

TEST(ScreenShape, ABackdropCoversTheWholeScreen) {
    // A 600 x 400 backdrop already covers 480 x 320, and it is not shrunk to fit.
    EXPECT_FLOAT_EQ(engine::screenShapeFor(960, 640, false).coverScale(600, 400), 1);
    const engine::ScreenShape phone = engine::screenShapeFor(2340, 1080, false);
    // This screen is 693 points wide, so the scale has to reach 693/600 = 1.155.
    EXPECT_GE(600 * phone.coverScale(600, 400), phone.width());
    EXPECT_GE(400 * phone.coverScale(600, 400), phone.height());
}
