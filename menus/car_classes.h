#pragma once
#include <array>
#include <string>

namespace menus {

// What the garage shows of each car class, by class index 1..4.
struct GarageClass {
    int index;
    std::string code;         // class code: "s", "m", "b", or "" for sprint cars
    std::string prefix;       // car pictures are "images/" + prefix + car id + ".png"
    std::string picture;      // the class's name plate on its tile
    int sampleCar;            // the car shown on the tile
};

const std::array<GarageClass, 4>& garageClasses();
const GarageClass& garageClass(int index);  // index 1..4; anything else reads as 1
std::string carPicture(const GarageClass& carClass, int carId);

}  // namespace menus
