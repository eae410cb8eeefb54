#pragma once
// Top-down race cars for the race's sprite sheets: one body per class, one livery per car id.

#include "painter.h"

namespace ct2assets {

// Livery of car id 1..12: main colour and trim.
Color liveryMain(int carId);
Color liveryTrim(int carId);

enum class Steer { Straight, Left, Right };

// Draws one car of class index 1..4 (midget, modified, late model, sprint) facing up, filling
// `frame` (points), with its front wheels turned as `steer` says.
void drawTopDownCar(Canvas& canvas, Rect frame, int classIndex, int carId, Steer steer);

// The soft shadow of a car of class index 1..4 in the same frame, solid black at its core: the
// race draws it under the car, offset away from the light and partly transparent.
void drawCarShadow(Canvas& canvas, Rect frame, int classIndex);

}  // namespace ct2assets
