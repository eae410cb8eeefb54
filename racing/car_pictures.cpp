/*
 * Goes from class code to class index to picture path: "m" gives 2, and car 3 of that class
 * "images/mod3.png". Unknown codes and indices both end at the sprint pictures.
 */
#include "racing/car_pictures.h"

namespace racing {

int classIndexOf(const std::string& classCode) {
    if (classCode == "s") return 1;
    if (classCode == "m") return 2;
    if (classCode == "b") return 3;
    return 4;
}

std::string picturePrefix(int classIndex) {
    switch (classIndex) {
        case 1: return "midg";
        case 2: return "mod";
        case 3: return "late";
        default: return "sprint";
    }
}

std::string carPicture(int classIndex, int carId) {
    return "images/" + picturePrefix(classIndex) + std::to_string(carId) + ".png";
}

}  // namespace racing
