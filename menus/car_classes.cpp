/*
 * Holds the fixed table of the four car classes and builds picture paths from it; class 2 with car
 * 10 gives "images/mod10.png".
 */
#include "menus/car_classes.h"

namespace menus {

// Entry i must carry index i + 1, because `garageClass` finds a class by its position and does not
// look at the `index` field.
const std::array<GarageClass, 4>& garageClasses() {
    static const std::array<GarageClass, 4> classes = {{
        {1, "s", "midg", "images/midgets.png", 1},
        {2, "m", "mod", "images/modifieds.png", 10},
        {3, "b", "late", "images/latemodels.png", 12},
        {4, "", "sprint", "images/sprintcars.png", 9},
    }};
    return classes;
}

const GarageClass& garageClass(int index) {
    return garageClasses()[index >= 1 && index <= 4 ? static_cast<size_t>(index - 1) : 0];
}

std::string carPicture(const GarageClass& carClass, int carId) {
    return "images/" + carClass.prefix + std::to_string(carId) + ".png";
}

}  // namespace menus
