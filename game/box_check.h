#pragma once
#include <string>
#include <vector>

#include "engine/storage_box.h"

namespace game {

// One line for every stored row that the game cannot take as it stands: a value of the wrong type
// or outside its key's range (it reads as its first-run value), a row with no usable value, and a
// key the game does not know (kept as it is). Nothing is changed in the box.
std::vector<std::string> badRowsOf(const engine::StorageBox& box);

}  // namespace game
