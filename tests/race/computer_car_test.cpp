#include <gtest/gtest.h>

#include "race/computer_car.h"

namespace race {
namespace {

TEST(ComputerTurn, NineDegreesTheShortWayRound) {
    struct Case {
        double r, aim, expected;
    } cases[] = {
        {90, 90, 90},     {80, 85, 80},     // less than 9 short from below: stays
        {90, 85, 81},     {100, 60, 91},    // from above: to within 9 below
        {0, 90, 9},       {-200, 80, 151},  // past -180 with a positive aim: round the top
        {10, -200, -341}, {200, -10, -151},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(turnTowards(c.r, c.aim), c.expected) << c.r << " to " << c.aim;
}

struct OnTrack : ::testing::Test {
    TrackWorld world{1};
    RaceRandom random{5};
    ComputerCar car{world, setupFor(1, 1)};

    static ComputerCarSetup setupFor(int myID, int slot) {
        ComputerCarSetup s;
        s.myID = myID;
        s.carId = 3;
        s.slot = slot;
        return s;
    }
    const PointSensor& sensor(int line, bool start, int id) {
        for (const PointSensor& s : world.pointSensors()) {
            if (s.PathID == line && s.IsStart == start && s.id == id) return s;
        }
        throw std::logic_error("no such sensor");
    }
};

TEST_F(OnTrack, StartPathThenRacingLine) {
    EXPECT_FALSE(car.crossPoint(sensor(1, true, 1), false, random));
    EXPECT_EQ(car.GoToPoint, 2);
    EXPECT_TRUE(car.StartPath);
    EXPECT_TRUE(car.crossPoint(sensor(1, true, 2), false, random));  // computer car 1 starts the race
    EXPECT_FALSE(car.StartPath);
    EXPECT_EQ(car.GoToPoint, 3);
    EXPECT_EQ(car.target(world), world.raceMarker(1, 3));
    for (int id = 3; id <= 6; ++id) car.crossPoint(sensor(car.PathID, false, id), true, random);
    EXPECT_EQ(car.GoToPoint, 1);  // a new lap of markers, on a line drawn anew
}

TEST_F(OnTrack, MissedFirstStartSensorStillJoinsAtMarkerThree) {
    ComputerCar second(world, setupFor(2, 3));
    EXPECT_FALSE(second.crossPoint(sensor(1, true, 2), false, random));
    EXPECT_FALSE(second.StartPath);
    EXPECT_EQ(second.GoToPoint, 3);
}

TEST_F(OnTrack, OtherLinesSensorOnlyChangesOnStraight) {
    car.crossPoint(sensor(1, true, 1), false, random);
    car.crossPoint(sensor(1, true, 2), true, random);
    car.crossPoint(sensor(2, false, 3), true, random);
    EXPECT_EQ(car.GoToPoint, 3);
    EXPECT_TRUE(car.onStraight);
    car.crossPoint(sensor(2, false, 4), true, random);
    EXPECT_FALSE(car.onStraight);
}

TEST_F(OnTrack, RaceSensorsWaitForTheStart) {
    car.crossPoint(sensor(1, true, 1), false, random);
    car.crossPoint(sensor(1, true, 2), false, random);
    car.crossPoint(sensor(1, false, 3), false, random);
    EXPECT_EQ(car.GoToPoint, 3);
}

// On a straight a computer car is pushed harder than the same car driven by the player on
// "Hard", and less hard on "Easy" and "Medium".
TEST(ComputerRatings, DifficultyAgainstThePlayersCar) {
    for (int id = 1; id <= 12; ++id) {
        for (int engine : {0, 10}) {
            EXPECT_GT(computerSpeed(id, engine, 3), playerSpeed(id, engine)) << id;
            EXPECT_LT(computerSpeed(id, engine, 2), playerSpeed(id, engine)) << id;
            EXPECT_LT(computerSpeed(id, engine, 1), playerSpeed(id, engine)) << id;
        }
    }
}

}  // namespace
}  // namespace race
