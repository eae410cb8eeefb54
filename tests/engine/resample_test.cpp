// The resampler draws a texture rectangle onto a quad of pixels as GL does with linear filtering.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/resample.h"

using namespace engine;

namespace {

struct Pixels {
    std::vector<uint32_t> data;
    PixelImage image;
    Pixels(int w, int h, uint32_t fill = 0) : data(static_cast<size_t>(w * h), fill), image{data.data(), w, w, h} {}
    uint32_t at(int x, int y) const { return data[static_cast<size_t>(y * image.pitch + x)]; }
};

uint32_t grey(uint32_t level) { return 0xFF000000u | level << 16 | level << 8 | level; }
uint32_t channel(uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

Pixels resampled(const Pixels& texture, const PixelQuad& quad, int w, int h) {
    Pixels out(w, h, 0xDEADBEEF);  // what was there before is overwritten everywhere
    resampleQuad(texture.image, 0, 0, static_cast<float>(texture.image.width), static_cast<float>(texture.image.height),
                 quad, {0, 0, w, h}, out.image);
    return out;
}

// A texture whose every texel differs from every other in every channel.
Pixels numbered(int w, int h) {
    Pixels t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t.data[static_cast<size_t>(y * w + x)] = 0x01010101u * static_cast<uint32_t>(16 * y + x + 1);
    return t;
}

}  // namespace

TEST(Resample, OneTexelAPixelGivesTheTextureAndTurnsByQuartersExactly) {
    const Pixels texture = numbered(3, 2);
    struct Case {
        const char* name;
        PixelQuad quad;
        int w, h;
        int (*sourceX)(int x, int y);  // the texel each pixel shows
        int (*sourceY)(int x, int y);
    };
    const Case cases[] = {
        {"as it is", {0, 0, 3, 0, 0, 2}, 3, 2, [](int x, int) { return x; }, [](int, int y) { return y; }},
        {"a quarter turn clockwise", {2, 0, 0, 3, -2, 0}, 2, 3, [](int, int y) { return y; }, [](int x, int) { return 1 - x; }},
        {"a half turn", {3, 2, -3, 0, 0, -2}, 3, 2, [](int x, int) { return 2 - x; }, [](int, int y) { return 1 - y; }},
        {"mirrored", {3, 0, -3, 0, 0, 2}, 3, 2, [](int x, int) { return 2 - x; }, [](int, int y) { return y; }},
    };
    for (const Case& c : cases) {
        const Pixels out = resampled(texture, c.quad, c.w, c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                EXPECT_EQ(out.at(x, y), texture.at(c.sourceX(x, y), c.sourceY(x, y))) << c.name << " at " << x << "," << y;
    }
}

// Between texel centres the colour is interpolated linearly; beyond the outer centres the edge
// texels repeat; pixels outside the quad are cleared.
TEST(Resample, EnlargedItInterpolatesBetweenTexelCentres) {
    Pixels texture(2, 1);
    texture.data = {grey(0), grey(255)};
    texture.image.pixels = texture.data.data();
    const Pixels out = resampled(texture, {1, 0, 4, 0, 0, 1}, 6, 1);
    // Centres at 1/8, 3/8, 5/8 and 7/8 of the quad: texel positions -0.25, 0.25, 0.75, 1.25.
    const int expected[] = {0, 63, 191, 255};
    EXPECT_EQ(out.at(0, 0), 0u);
    EXPECT_EQ(out.at(5, 0), 0u);
    for (int x = 0; x < 4; ++x) {
        EXPECT_NEAR(static_cast<int>(channel(out.at(x + 1, 0), 0)), expected[x], 1) << x;
        EXPECT_EQ(channel(out.at(x + 1, 0), 24), 255u) << x;
    }
}

// Colour and alpha are interpolated alike, as GL filters a picture with straight alpha.
TEST(Resample, HalfWayBetweenTwoTexelsItTakesTheirMean) {
    Pixels texture(2, 1);
    texture.data = {0xFF204080u, 0x00000000u};
    texture.image.pixels = texture.data.data();
    const Pixels out = resampled(texture, {0.5f, 0, 2, 0, 0, 1}, 2, 1);
    EXPECT_EQ(out.at(1, 0), 0x7F102040u);
}

// Quads that meet along an edge cover each pixel once between them, also where the edge runs
// through pixel centres: no pixel drawn twice (a seam of double blending), none left out (a gap).
TEST(Resample, QuadsSharingAnEdgeCoverEveryPixelOnce) {
    Pixels white(1, 1, 0xFFFFFFFFu);
    const float offsets[] = {0.0f, 0.5f, 0.25f};
    for (float offset : offsets) {
        std::vector<int> covered(36, 0);
        for (int tileY = 0; tileY < 2; ++tileY)
            for (int tileX = 0; tileX < 2; ++tileX) {
                const PixelQuad quad{offset + 2.0f * static_cast<float>(tileX), offset + 2.0f * static_cast<float>(tileY), 2, 0, 0, 2};
                const Pixels out = resampled(white, quad, 6, 6);
                for (int i = 0; i < 36; ++i) covered[static_cast<size_t>(i)] += out.data[static_cast<size_t>(i)] != 0;
            }
        for (int y = 1; y < 4; ++y)
            for (int x = 1; x < 4; ++x) EXPECT_EQ(covered[static_cast<size_t>(y * 6 + x)], 1) << offset << " at " << x << "," << y;
    }
}

TEST(Resample, TheBoxCoversTheQuadWithinTheScreen) {
    struct Case {
        PixelQuad quad;
        PixelBox box;
    };
    for (const Case& c : {Case{{1.5f, 2.25f, 3, 0, 0, 2}, {1, 2, 4, 3}}, Case{{-2, -2, 4, 0, 0, 4}, {0, 0, 2, 2}},
                          Case{{5, 0, 4, 4, -4, 4}, {1, 0, 8, 8}}, Case{{20, 20, 2, 0, 0, 2}, {0, 0, 0, 0}}}) {
        const PixelBox box = pixelsCovered(c.quad, 10, 8);
        EXPECT_EQ(box.x, c.box.x);
        EXPECT_EQ(box.y, c.box.y);
        EXPECT_EQ(box.w, c.box.w);
        EXPECT_EQ(box.h, c.box.h);
    }
}
