#include "engine/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The pictures that a display of `rate` pictures a second gets between ticks, on a virtual clock
// where drawing a picture takes `drawSeconds`: the blend of each, tick after tick.
std::vector<std::vector<float>> picturesPerTick(double rate, int ticks, double drawSeconds = 0) {
    double now = 0;
    engine::FramePacer pacer(30, rate, {[&] { return now; }, [&](double s) { now += s; }});
    std::vector<std::vector<float>> blends;
    for (int t = 0; t < ticks; ++t) {
        pacer.tickDone();
        blends.emplace_back();
        do {
            blends.back().push_back(pacer.blend());
            now += drawSeconds;
            pacer.pictureShown(false);
        } while (!pacer.tickDue());
    }
    return blends;
}

TEST(FramePacer, DrawsAsOftenAsTheDisplayBetweenSteadyTicks) {
    struct Case {
        const char* what;
        double rate;
        size_t picturesPerTick;
    };
    for (const Case& c : {Case{"60 Hz", 60, 2}, Case{"120 Hz", 120, 4}, Case{"30 Hz", 30, 1}}) {
        auto blends = picturesPerTick(c.rate, 20);
        for (size_t t = 1; t < blends.size(); ++t) {
            ASSERT_EQ(blends[t].size(), c.picturesPerTick) << c.what << " tick " << t;
            for (size_t k = 0; k < blends[t].size(); ++k)
                EXPECT_NEAR(blends[t][k], static_cast<float>(k) / c.picturesPerTick, 1e-4) << c.what;
        }
    }
    // 144 Hz does not divide into 30: 4 or 5 pictures a tick, 4.8 on average, blends rising.
    auto blends = picturesPerTick(144, 30);
    size_t total = 0;
    for (size_t t = 1; t < blends.size(); ++t) {
        EXPECT_GE(blends[t].size(), 4u);
        EXPECT_LE(blends[t].size(), 5u);
        for (size_t k = 1; k < blends[t].size(); ++k) EXPECT_GT(blends[t][k], blends[t][k - 1]);
        total += blends[t].size();
    }
    EXPECT_NEAR(static_cast<double>(total) / 29, 4.8, 0.2);
}

TEST(FramePacer, APictureSlowerThanATickStillGetsOneAPerTickAndTheScheduleStartsAfresh) {
    auto blends = picturesPerTick(60, 10, 0.05);
    for (const auto& pictures : blends) EXPECT_EQ(pictures.size(), 1u);
}

// A web page's display calls for a picture every 1/60 s (a little early or late); it never waits.
TEST(FramePacer, ADisplayThatCallsGetsSteadyTicksAndAtMostTheCappedPictures) {
    struct Case {
        double picturesPerSecond;
        int pictures;  // in three seconds
    };
    for (const Case& c : {Case{60, 180}, Case{30, 90}, Case{20, 60}}) {
        double now = 0;
        engine::FramePacer pacer(30, c.picturesPerSecond, {[&] { return now; }, [](double) { FAIL() << "slept"; }});
        int ticks = 0, pictures = 0;
        for (int frame = 0; frame < 180; ++frame) {
            now = frame / 60.0 + ((frame % 3) - 1) * 0.001;
            while (pacer.tickDue()) {
                pacer.tickDone();
                ++ticks;
            }
            if (c.picturesPerSecond >= 60 || pacer.pictureDue()) {
                pacer.pictureDrawn();
                ++pictures;
            }
        }
        EXPECT_NEAR(ticks, 90, 1) << c.picturesPerSecond;
        EXPECT_NEAR(pictures, c.pictures, 1) << c.picturesPerSecond;
    }
}

}  // namespace
