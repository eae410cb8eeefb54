/*
 * Drives timers and tweens from a clock the tests advance by hand, so results do not depend on
 * real time. Delays are turned into ticks: 2000 comes out as 60, so 100 is 3. Nothing fires until
 * update() runs for the current tick.
 */
#include <gtest/gtest.h>

#include "engine/timers.h"
#include "engine/tweens.h"

TEST(Timers, OneShotRepeatingAndCancel) {
    engine::Clock clock;
    engine::Timers timers(clock);
    int once = 0, thrice = 0, cancelled = 0;
    timers.after(100, [&] { ++once; });
    timers.every(100, [&] { ++thrice; }, 3);
    auto id = timers.after(50, [&] { ++cancelled; });
    timers.cancel(id);
    // 30 ticks are far more than the 9 that three repeats need, so an extra firing would show up
    // in the counts.
    for (int tick = 0; tick < 30; ++tick) {
        clock.advance();
        timers.update();
    }
    EXPECT_EQ(once, 1);
    EXPECT_EQ(thrice, 3);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(timers.count(), 0u);
}

TEST(Timers, OneShotFiresOnItsTick) {
    engine::Clock clock;
    engine::Timers timers(clock);
    int64_t firedAt = -1;
    timers.after(2000, [&] { firedAt = clock.tick(); });
    for (int tick = 0; tick < 90; ++tick) {
        clock.advance();
        timers.update();
    }
    EXPECT_EQ(firedAt, 60);
}

TEST(Tweens, EaseWithDelayAndComplete) {
    engine::Clock clock;
    engine::Tweens tweens(clock);
    auto rect = std::make_shared<engine::Rect>(10, 10);
    bool done = false;
    engine::TweenTo to;
    to.x = 100;
    to.alpha = 0;
    to.time = 1000;
    to.delay = 500;
    to.easing = engine::easing::inOutExpo;
    to.onComplete = [&] { done = true; };
    tweens.to(rect, to);
    // Updating before advancing makes these updates see ticks 0 to 14; the delay of 500 ends at
    // tick 15.
    for (int tick = 0; tick < 15; ++tick, clock.advance()) tweens.update();
    EXPECT_FLOAT_EQ(rect->x, 0);  // still waiting for its delay
    // The last of these updates sees tick 30, which is 15 ticks into a tween of 30.
    for (int tick = 0; tick < 16; ++tick, clock.advance()) tweens.update();
    EXPECT_NEAR(rect->x, 50, 0.5);  // half way, and the curve is symmetric
    for (int tick = 0; tick < 20; ++tick, clock.advance()) tweens.update();
    EXPECT_FLOAT_EQ(rect->x, 100);
    EXPECT_FLOAT_EQ(rect->alpha, 0);
    EXPECT_TRUE(done);
}

TEST(Tweens, ObjectGoneEndsTheTween) {
    engine::Clock clock;
    engine::Tweens tweens(clock);
    bool done = false;
    {
        auto rect = std::make_shared<engine::Rect>(10, 10);
        engine::TweenTo to;
        to.x = 5;
        to.onComplete = [&] { done = true; };
        // The block's end drops the last owner, so the tween must not keep its target alive.
        tweens.to(rect, to);
    }
    clock.advance();
    tweens.update();
    EXPECT_EQ(tweens.count(), 0u);
    EXPECT_FALSE(done);
}
