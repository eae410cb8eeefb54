#pragma once
// The four car classes and the ratings of the twelve cars of a class, and how ratings and
// upgrades turn into each car's push (`Speed`) and grip (`Handling`).

#include <array>
#include <optional>
#include <string_view>

#include "race/geometry.h"
#include "race/race_rules.h"

namespace race {

enum class CarClass { Midget = 1, Modified = 2, LateModel = 3, Sprint = 4 };  // class index 1..4

struct CarClassData {
    CarClass carClass;
    std::string_view code;            // "s", "m", "b", or "" for sprint cars
    std::string_view picturePrefix;   // midg, mod, late, sprint
    std::array<Vec2, 4> body;         // points round the car's centre; the front is -y
    double thrust;                    // impulse per tick once racing
    double pictureScale;              // the car sheet's frames are 150 by 210 points
    std::string_view numberFolder;    // under "images/numbers/"
    Vec2 numberSize;                  // race-number picture, points
    double numberScale;
};

// A bought engine or tyre upgrade; a car without one has 0.
constexpr int kBestUpgrade = 10;
// Before the start every car is pushed with this share of its class thrust.
constexpr double kFormationThrustShare = 0.3;

const CarClassData& classData(CarClass carClass);
std::optional<CarClass> classFromCode(std::string_view code);
std::optional<CarClass> classFromIndex(int index);

struct Ratings {
    int speed = 0;
    int handling = 0;
};

bool isValidCarId(int carId);
// Ratings of car id 1..12 (any other id reads as car 1).
Ratings carRatings(int carId);

// The player's car: engine and tyre upgrades are 0 or 10.
double playerSpeed(int carId, int engineUpgrade);
double carHandling(int carId, int tyreUpgrade);
// A computer car: a smaller divisor share plus the offset of difficulty 1..3.
double computerSpeed(int carId, int engineUpgrade, int difficulty);
double difficultyOffset(int difficulty);

}  // namespace race
