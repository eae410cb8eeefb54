#pragma once
#include "engine/display.h"

namespace online {

// Shrinks a text that is wider than `maxWidth` until it fits; a text that fits keeps its size.
void fitText(engine::Text& text, float maxWidth);

}  // namespace online
