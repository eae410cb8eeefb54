#pragma once
#include <functional>

#include "engine/display.h"

namespace online {

// The two lines of the hint at the foot of the race browser and the race search.
void showListHint(engine::Group& parent, const char* first, const char* second);

constexpr float kListHeaderY = 62;  // the row of the track selector and of the search field
constexpr float kSmallBackX = 40, kSmallBackY = 298;

}  // namespace online
