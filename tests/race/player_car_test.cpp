#include <gtest/gtest.h>

#include <algorithm>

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
    // A steering control pressed or let go, the throttle kept.
    void press(int side, bool racing = true) { car.drive({side, car.throttle(), side}, racing); }
    void letGo() { car.drive({0, car.throttle()}, true); }
    // One racing frame; the rotation it turned through.
    double frame(bool racing = true) {
        double before = car.rotation();
        car.step({racing, world.startMarker(1, 1)});
        world.step();
        return car.rotation() - before;
    }
};

TEST_F(LoneCar, HeldSteeringBuildsFromThreeToNine) {
    press(1);
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(frame(), k < 13 ? 3 + 0.5 * k : 9, 1e-3) << "frame " << k;
    EXPECT_EQ(car.frame(), SpriteFrame::TurnRight);
}

TEST_F(LoneCar, LongTurnRunsOutOverNineFrames) {
    press(1);
    for (int k = 0; k < 14; ++k) frame();
    letGo();
    EXPECT_EQ(car.frame(), SpriteFrame::Driving);
    double runOut = 0;
    for (int k = 0; k < 12; ++k) runOut += frame();
    EXPECT_NEAR(runOut, 63, 1e-3);
}

TEST_F(LoneCar, LettingGoAtFourAndAHalfStopsAtOnce) {
    press(1);
    for (int k = 0; k < 3; ++k) frame();  // 3, 3.5, 4: the rate is now 4.5
    letGo();
    EXPECT_NEAR(frame(), 0, 1e-6);
    EXPECT_NEAR(frame(), 0, 1e-6);
}

TEST_F(LoneCar, SteeringBeforeTheStartIsIgnoredAndItsEndStillLetsGo) {
    press(1, false);
    EXPECT_EQ(car.steer(), 0);
    press(-1);
    letGo();
    EXPECT_EQ(car.steer(), 0);
    car.finish();
    press(1);
    EXPECT_EQ(car.steer(), 0);
}

// What an input does to a right turn built up to its full rate, off the straight: a press the
// steer alone cannot show still restarts a turn, and a skid starts with every press.
TEST(PlayerInput, PressesThatTheSteerCannotShowStillCount) {
    struct Case {
        const char* what;
        PlayerInput input;
        double turn;  // over the next frame
        int skids;
    } cases[] = {{"pressed again", {1, 0, 1}, 3, 1},
                 {"let go", {0, 0, 0}, 9, 0},
                 {"tapped", {0, 0, 1}, 0, 1},
                 {"tapped, then left", {-1, 0, 1}, -3, 2},
                 {"left", {-1, 0, 0}, -3, 1}};
    for (const Case& c : cases) {
        TrackWorld world(1);
        RaceEvents events;
        PlayerCar car(world, LoneCar::carSetup(), events);
        car.drive({1, 0}, true);
        for (int k = 0; k < 14; ++k) car.step({true, {}});
        car.onStraight = false;
        events.clear();
        car.drive(c.input, true);
        const double before = car.rotation();
        car.step({true, {}});
        EXPECT_NEAR(car.rotation() - before, c.turn, 1e-3) << c.what;
        EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const RaceEvent& e) { return e.type == RaceEventType::SkidStart; }),
                  c.skids)
            << c.what;
    }
}

TEST_F(LoneCar, FormationFacesTheStartMarker) {
    frame(false);
    Vec2 marker = world.startMarker(1, 1);
    EXPECT_DOUBLE_EQ(car.rotation(), bearing(car.position(), marker));
    // Bearings are whole degrees, clockwise from straight up, with y growing downward. The last
    // case lies at about 90.57, which wraps to -269.43 and is expected as -269.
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
        fresh.onStraight = c.straight;
        fresh.drive({c.steer ? -1 : 0, c.throttle}, true);
        fresh.step({true, {}});
        w.step();
        b2Vec2 v = fresh.body().GetLinearVelocity();
        EXPECT_NEAR(v.x, pushFrom(power * c.share, mass), 1e-4) << c.throttle << c.steer << c.straight;
        EXPECT_NEAR(v.y, 0, 1e-5);  // the heading from before the turn: still facing right
    }
    EXPECT_NEAR(car.Handling(), 1.225, 1e-12);
}

TEST_F(LoneCar, EnginePitchStaysWithinItsBand) {
    car.drive({0, 1}, true);
    double low = 10, high = 0;
    for (int k = 0; k < 400; ++k) {
        if (k == 200) press(1);
        if (k > 200 && k % 7 == 0) letGo();
        if (k > 200 && k % 7 == 3) press(1);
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
