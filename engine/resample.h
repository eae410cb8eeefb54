#pragma once
#include <cstdint>

namespace engine {

// 32-bit pixels of four 8-bit channels; the resampler treats every channel alike.
struct PixelImage {
    uint32_t* pixels = nullptr;
    int pitch = 0;  // pixels from one row to the next
    int width = 0, height = 0;
};

// A parallelogram on the screen, in pixels: the corner where a texture rectangle begins and the
// two sides along which its width and its height run.
struct PixelQuad {
    float x = 0, y = 0;
    float widthX = 0, widthY = 0;
    float heightX = 0, heightY = 0;
};

// The whole pixels that a quad may cover, inside a screen of screenW x screenH.
struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
};
PixelBox pixelsCovered(const PixelQuad& quad, int screenW, int screenH);

// Draws the rectangle (partX, partY, partW, partH) of `texture`, in texels, on `quad` into `out`,
// whose first pixel is the box's top-left one. As GL draws a textured quad with linear filtering
// into a window: a pixel whose centre lies inside the quad (or on its left or bottom edge) takes
// the texture sampled bilinearly at that centre (texel centres at half texels, the texture's edge
// texels repeated beyond it), colour and alpha interpolated alike; every other pixel of the box is
// cleared to fully transparent.
void resampleQuad(const PixelImage& texture, float partX, float partY, float partW, float partH, const PixelQuad& quad,
                  const PixelBox& box, PixelImage& out);

}  // namespace engine
