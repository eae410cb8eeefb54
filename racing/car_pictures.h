#pragma once
#include <string>

namespace racing {

// Class index (1 midget cars, 2 modifieds, 3 late models, 4 sprint cars) of a class code
// ("s", "m", "b", and anything else for sprint cars).
int classIndexOf(const std::string& classCode);
// The class pictures' prefix: "midg", "mod", "late", and "sprint" for any other index.
std::string picturePrefix(int classIndex);
// "images/<prefix><car id>.png", the picture of a car of a class.
std::string carPicture(int classIndex, int carId);

}  // namespace racing
