/*
 * Fits the content area whole into a screen's pixels, then extends the visible coordinates equally
 * on both sides of the axis with room to spare.
 */
#include "engine/screen_shape.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kWidth = 480, kHeight = 320;
}

float ScreenShape::coverScale(float w, float h) const { return std::max({1.0f, width() / w, height() / h}); }

ScreenShape screenShapeFor(int pixelWidth, int pixelHeight, bool letterBox) {
    ScreenShape shape;
    shape.letterBoxed = letterBox;
    // The defaults already describe the bare content area; returning here also keeps a zero scale
    // from dividing below.
    if (letterBox || pixelWidth <= 0 || pixelHeight <= 0) return shape;
    // The tighter axis decides: 960 by 540 gives min(2, 1.6875), so 569 points show across, from
    // -44.5 to 524.5.
    const float scale = std::min(static_cast<float>(pixelWidth) / kWidth, static_cast<float>(pixelHeight) / kHeight);
    // Whole content points, so that a renderer with a logical size of them fills the screen.
    const float width = std::max(kWidth, std::round(static_cast<float>(pixelWidth) / scale));
    const float height = std::max(kHeight, std::round(static_cast<float>(pixelHeight) / scale));
    shape.left = (kWidth - width) / 2;
    shape.right = shape.left + width;
    shape.top = (kHeight - height) / 2;
    shape.bottom = shape.top + height;
    return shape;
}

}  // namespace engine
