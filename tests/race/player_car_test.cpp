#include <gtest/gtest.h>

#include "race/player_car.h"

namespace race {
namespace {

// A late model alone on the bottom straight of track 1, rolling at half push.
struct LoneCar : ::testing::Test {
    TrackWorld world{1};
    RaceEvents events;
    PlayerCar car{world, carSetup(), events};

    static PlayerCarSetup carSetup() {
        PlayerCarSetup s;
        s.carClass = CarClass::LateModel;
        s.carId = 12;
        s.slot = TrackWorld::gridSlot(1, 1);
        s.throttleHeld = false;
        return s;
    }
    // One racing frame; the rotation it turned through.
    double frame(bool racing = true) {
        double before = car.rotation();
        car.step({racing, world.startMarker(1, 1)});
        world.step();
        return car.rotation() - before;
    }
};

TEST_F(LoneCar, HeldSteeringBuildsFromThreeToNine) {
    car.steerRightStart(true);
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(frame(), k < 13 ? 3 + 0.5 * k : 9, 1e-3) << "frame " << k;
    EXPECT_EQ(car.frame(), SpriteFrame::TurnRight);
}

TEST_F(LoneCar, LongTurnRunsOutOverNineFrames) {
    car.steerRightStart(true);
    for (int k = 0; k < 14; ++k) frame();
    car.steerRightEnd(true);
    EXPECT_EQ(car.frame(), SpriteFrame::Driving);
    double runOut = 0;
    for (int k = 0; k < 12; ++k) runOut += frame();
    EXPECT_NEAR(runOut, 63, 1e-3);
}

TEST_F(LoneCar, LettingGoAtFourAndAHalfStopsAtOnce) {
    car.steerRightStart(true);
    for (int k = 0; k < 3; ++k) frame();  // 3, 3.5, 4: the rate is now 4.5
    car.steerRightEnd(true);
    EXPECT_NEAR(frame(), 0, 1e-6);
    EXPECT_NEAR(frame(), 0, 1e-6);
}

TEST_F(LoneCar, SteeringBeforeTheStartIsIgnoredAndItsEndStillLetsGo) {
    car.steerRightStart(false);
    EXPECT_EQ(car.steer(), 0);
    car.steerLeftStart(true);
    car.steerLeftEnd(true);
    EXPECT_EQ(car.steer(), 0);
    car.finish();
    car.steerRightStart(true);
    EXPECT_EQ(car.steer(), 0);
}

TEST_F(LoneCar, FormationFacesTheStartMarker) {
    frame(false);
    Vec2 marker = world.startMarker(1, 1);
    EXPECT_DOUBLE_EQ(car.rotation(), bearing(car.position(), marker));
    EXPECT_DOUBLE_EQ(bearing({0, 0}, {10, 0}), 90);
    EXPECT_DOUBLE_EQ(bearing({0, 0}, {0, -10}), 0);
    EXPECT_DOUBLE_EQ(bearing({0, 0}, {-10, 0}), -90);
    EXPECT_DOUBLE_EQ(bearing({0, 0}, {0, 10}), -180);
    EXPECT_DOUBLE_EQ(bearing({0, 0}, {10, 0.1}), -269);  // just below the right: the whole range is -269..90
}

// Speed gained in one frame from rest, in metres per second, after the world's damping.
double pushFrom(double impulse, double mass) { return impulse / mass / (1 + 1.0 / 30); }

TEST_F(LoneCar, PushFollowsThrottleAndGrip) {
    const double mass = car.body().GetMass();
    const double power = 0.4 + car.Speed();
    struct Case {
        int throttle;
        bool steer;
        bool straight;
        double share;
    } cases[] = {{1, false, true, 1}, {0, false, true, 0.5}, {-1, false, true, -0.5},
                 {1, true, false, car.Handling()}, {1, true, true, 1}};
    for (const Case& c : cases) {
        TrackWorld w(1);
        RaceEvents e;
        PlayerCar fresh(w, carSetup(), e);
        if (c.throttle == 1) fresh.accelerateStart();
        if (c.throttle == -1) fresh.brakeStart();
        fresh.onStraight = c.straight;
        if (c.steer) fresh.steerLeftStart(true);
        fresh.step({true, {}});
        w.step();
        b2Vec2 v = fresh.body().GetLinearVelocity();
        EXPECT_NEAR(v.x, pushFrom(power * c.share, mass), 1e-4) << c.throttle << c.steer << c.straight;
        EXPECT_NEAR(v.y, 0, 1e-5);  // the heading from before the turn: still facing right
    }
    EXPECT_NEAR(car.Handling(), 1.225, 1e-12);
}

TEST_F(LoneCar, EnginePitchStaysWithinItsBand) {
    car.accelerateStart();
    double low = 10, high = 0;
    for (int k = 0; k < 400; ++k) {
        if (k == 200) car.steerRightStart(true);
        if (k > 200 && k % 7 == 0) car.steerRightEnd(true);
        if (k > 200 && k % 7 == 3) car.steerRightStart(true);
        car.step({true, {}});
        world.step();
        low = std::min(low, car.enginePitch());
        high = std::max(high, car.enginePitch());
    }
    EXPECT_GE(low, 0.985 - 1e-9);
    EXPECT_LE(high, 1.605 + 1e-9);
    EXPECT_GT(high, 1.59);
}

TEST(Ratings, SpeedAndHandlingFromTheTable) {
    EXPECT_DOUBLE_EQ(playerSpeed(1, 0), 0);
    EXPECT_DOUBLE_EQ(carHandling(1, 0), 1.025);
    EXPECT_DOUBLE_EQ(playerSpeed(12, 10), 55.0 / 6000);
    EXPECT_DOUBLE_EQ(carHandling(12, 10), 1.275);
    EXPECT_DOUBLE_EQ(computerSpeed(12, 10, 3), 55.0 / 8000 + 0.003);
    EXPECT_DOUBLE_EQ(computerSpeed(1, 0, 1), -0.005);
    EXPECT_EQ(classData(CarClass::Sprint).code, "");
    EXPECT_EQ(classFromCode("s"), CarClass::Midget);
    EXPECT_FALSE(classFromCode("x").has_value());
    EXPECT_EQ(classFromIndex(4), CarClass::Sprint);
    EXPECT_FALSE(classFromIndex(5).has_value());
    EXPECT_EQ(frameName(SpriteFrame::TurnLeft), "turnleft");
}

}  // namespace
}  // namespace race
