#pragma once
// How the 480 x 320 content area sits on a screen of any shape. The content area is always shown
// whole, as large as it fits and centred. Filling the screen, a wider screen shows more content
// coordinates to the left and right of it (x below 0 and above 480), a taller one more above and
// below; letter-boxed, the rest of the screen stays black.

namespace engine {

struct ScreenShape {
    // The content coordinates of the screen's edges.
    float left = 0, top = 0, right = 480, bottom = 320;
    bool letterBoxed = true;

    // Whole numbers of content points.
    float width() const { return right - left; }
    float height() const { return bottom - top; }
    float centreX() const { return (left + right) / 2; }
    float centreY() const { return (top + bottom) / 2; }
    // The scale, never below 1, at which a picture of w by h centred on the screen covers it all.
    float coverScale(float w, float h) const;
};

// The shape of a screen of `pixelWidth` by `pixelHeight`; a screen of no size gives the content area.
ScreenShape screenShapeFor(int pixelWidth, int pixelHeight, bool letterBox);

}  // namespace engine
