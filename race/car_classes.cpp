/*
 * Turns a car class or car id into the numbers a race uses. Class rows are reached by enum value
 * or by searching for a code, ratings by car id. The speed and handling formulas read ratings
 * through carRatings, so an id out of range counts as car 1 there too.
 */
#include "race/car_classes.h"

namespace race {

namespace {

// The row order must follow the enum: classData indexes by enum value minus 1, so LateModel (3)
// reads row 2.
constexpr std::array<CarClassData, 4> kClasses = {{
    {CarClass::Midget, "s", "midg", {{{-6, -10}, {6, -10}, {6, 9}, {-6, 9}}}, 0.12, 0.14, "s/", {35, 80}, 0.4},
    {CarClass::Modified, "m", "mod", {{{-9, -21}, {9, -21}, {9, 21}, {-9, 21}}}, 0.4, 0.23, "m/", {35, 50}, 0.6},
    {CarClass::LateModel, "b", "late", {{{-9, -21}, {9, -21}, {9, 21}, {-9, 21}}}, 0.4, 0.23, "", {35, 50}, 0.7},
    {CarClass::Sprint, "", "sprint", {{{-8, -14}, {8, -14}, {8, 12}, {-8, 12}}}, 0.27, 0.17, "", {35, 50}, 0.7},
}};

constexpr std::array<Ratings, kCarsPerClass> kRatings = {{
    {50, 55}, {55, 55}, {60, 55}, {55, 60}, {65, 60}, {70, 65},
    {70, 70}, {75, 75}, {80, 75}, {85, 85}, {90, 85}, {95, 95},
}};

}  // namespace

const CarClassData& classData(CarClass carClass) { return kClasses[static_cast<int>(carClass) - 1]; }

std::optional<CarClass> classFromCode(std::string_view code) {
    for (const CarClassData& data : kClasses) {
        if (data.code == code) return data.carClass;
    }
    return std::nullopt;
}

std::optional<CarClass> classFromIndex(int index) {
    if (index < 1 || index > 4) return std::nullopt;
    return static_cast<CarClass>(index);
}

bool isValidCarId(int carId) { return carId >= 1 && carId <= kCarsPerClass; }

Ratings carRatings(int carId) { return kRatings[isValidCarId(carId) ? carId - 1 : 0]; }

// Car 12 with upgrade 10 gets (95 + 10 - 50) / 6000, about 0.0092; car 1 without one gets 0.
double playerSpeed(int carId, int engineUpgrade) { return (carRatings(carId).speed + engineUpgrade - 50) / 6000.0; }

double carHandling(int carId, int tyreUpgrade) { return (carRatings(carId).handling + tyreUpgrade - 50) / 200.0 + 1; }

double difficultyOffset(int difficulty) {
    switch (difficulty) {
        case 1: return -0.005;
        case 3: return 0.003;
        default: return -0.001;
    }
}

// Can be negative and so take away from the thrust: car 1 without an upgrade at difficulty 2 gets
// 0 / 8000 - 0.001 = -0.001.
double computerSpeed(int carId, int engineUpgrade, int difficulty) {
    return (carRatings(carId).speed + engineUpgrade - 50) / 8000.0 + difficultyOffset(difficulty);
}

}  // namespace race
