// On SDL's software renderer, turned and scaled pictures are drawn from resampled copies that
// stay only while they are drawn, within a bound.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

#include "engine/resampled_quads.h"

using namespace engine;

namespace {

constexpr int kScreenW = 200, kScreenH = 100;

struct SoftwareScreen {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~SoftwareScreen() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    Uint32 at(int x, int y) const { return static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x]; }
};

// A white square of side x side texels, inside a transparent margin of one texel as a sprite has.
SDL_Texture* whiteSquare(ResampledQuads& quads, int side) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0);
    const SDL_Rect inside{1, 1, side - 2, side - 2};
    SDL_FillRect(s, &inside, 0xFFFFFFFFu);
    SDL_Texture* t = quads.textureFrom(s);
    SDL_FreeSurface(s);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// The corners of a square of `side` pixels centred on (cx, cy), turned by `degrees`.
void turnedSquare(SDL_Vertex* v, float cx, float cy, float side, float degrees) {
    const float c = std::cos(degrees * 3.14159265f / 180) * side / 2, s = std::sin(degrees * 3.14159265f / 180) * side / 2;
    const float corners[4][2] = {{-c + s, -s - c}, {c + s, s - c}, {c - s, s + c}, {-c - s, -s + c}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i)
        v[i] = SDL_Vertex{{cx + corners[i][0], cy + corners[i][1]}, {255, 255, 255, 255}, {uv[i][0], uv[i][1]}};
}

}  // namespace

TEST(ResampledQuads, ACopyLastsWhileItIsDrawnAndGoesTwoPicturesAfter) {
    SoftwareScreen screen;
    ResampledQuads quads(screen.renderer);
    SDL_Texture* square = whiteSquare(quads, 20);
    SDL_Vertex v[4];
    turnedSquare(v, 50, 50, 30, 30);
    quads.beginPicture(kScreenW, kScreenH);
    ASSERT_TRUE(quads.draw(square, SDL_BLENDMODE_BLEND, v));
    const size_t held = quads.bytesHeld();
    EXPECT_GT(held, 0u);
    for (int picture = 0; picture < 3; ++picture) {
        quads.beginPicture(kScreenW, kScreenH);
        quads.draw(square, SDL_BLENDMODE_BLEND, v);
        EXPECT_EQ(quads.bytesHeld(), held) << "made again at picture " << picture;
    }
    // Turned a little further, it is another copy.
    turnedSquare(v, 50, 50, 30, 31);
    quads.beginPicture(kScreenW, kScreenH);
    quads.draw(square, SDL_BLENDMODE_BLEND, v);
    EXPECT_GT(quads.bytesHeld(), held);
    for (int picture = 0; picture < 3; ++picture) quads.beginPicture(kScreenW, kScreenH);
    EXPECT_EQ(quads.bytesHeld(), 0u);
    SDL_DestroyTexture(square);
}

TEST(ResampledQuads, CopiesNeverHoldMoreThanTwoScreenfulsOrTheLeastBound) {
    SoftwareScreen screen;
    ResampledQuads quads(screen.renderer);
    SDL_Texture* square = whiteSquare(quads, 64);
    quads.beginPicture(kScreenW, kScreenH);
    SDL_Vertex v[4];
    size_t largest = 0;
    for (int turn = 0; turn < 3600; ++turn) {
        turnedSquare(v, 100, 50, 90, static_cast<float>(turn) / 10);
        quads.draw(square, SDL_BLENDMODE_BLEND, v);
        largest = std::max(largest, quads.bytesHeld());
    }
    EXPECT_LE(largest, size_t{4} << 20);
    SDL_DestroyTexture(square);
}

// Turned, the square's edges are filtered into its margin (partly covered pixels, not steps), its
// inside fully covered, the outside not at all; drawn one texel a pixel, it is the texture itself.
TEST(ResampledQuads, TurnedEdgesAreFilteredAndUnturnedPicturesBlittedAsTheyAre) {
    SoftwareScreen screen;
    ResampledQuads quads(screen.renderer);
    SDL_Texture* square = whiteSquare(quads, 40);
    SDL_Vertex v[4];
    turnedSquare(v, 50, 50, 40, 45);
    SDL_FillRect(screen.surface, nullptr, 0xFF000000u);
    quads.beginPicture(kScreenW, kScreenH);
    quads.draw(square, SDL_BLENDMODE_BLEND, v);
    turnedSquare(v, 150, 50, 40, 0);
    quads.draw(square, SDL_BLENDMODE_BLEND, v);
    SDL_RenderPresent(screen.renderer);
    EXPECT_EQ(screen.at(50, 50), 0xFFFFFFFFu);
    EXPECT_EQ(screen.at(50, 20), 0xFF000000u);
    int partly = 0;
    for (int x = 0; x < 100; ++x) {
        const Uint32 level = screen.at(x, 50) & 0xFF;
        partly += level > 0 && level < 255;
    }
    EXPECT_GE(partly, 2);  // the left and the right corner of the row through the middle
    // The unturned square covers the pixels 130..169, its margin 130 and 169.
    for (int x = 125; x < 176; ++x) EXPECT_EQ(screen.at(x, 50), x > 130 && x < 169 ? 0xFFFFFFFFu : 0xFF000000u) << x;
    SDL_DestroyTexture(square);
}

// Pictures sampled at the nearest texel, made for the pixels they cover to the nearest pixel and
// laid edge to edge (the ground's tiles), leave no seam where they are drawn a fraction larger.
TEST(ResampledQuads, TilesLaidEdgeToEdgeLeaveNoSeam) {
    SoftwareScreen screen;
    ResampledQuads quads(screen.renderer);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFFFFFFFFu);
    SDL_Texture* tile = quads.textureFrom(s);
    SDL_FreeSurface(s);
    SDL_SetTextureScaleMode(tile, SDL_ScaleModeNearest);
    SDL_FillRect(screen.surface, nullptr, 0xFF000000u);
    quads.beginPicture(kScreenW, kScreenH);
    const float side = 40.6f;  // drawn larger than the 40 pixels it was made for
    for (int i = 0; i < 4; ++i) {
        const float x = 3.3f + side * static_cast<float>(i), y = 7.7f;
        SDL_Vertex v[4] = {{{x, y}, {255, 255, 255, 255}, {0, 0}},
                           {{x + side, y}, {255, 255, 255, 255}, {1, 0}},
                           {{x + side, y + side}, {255, 255, 255, 255}, {1, 1}},
                           {{x, y + side}, {255, 255, 255, 255}, {0, 1}}};
        ASSERT_TRUE(quads.draw(tile, SDL_BLENDMODE_NONE, v));
    }
    SDL_RenderPresent(screen.renderer);
    for (int x = 4; x < 165; ++x) EXPECT_EQ(screen.at(x, 30), 0xFFFFFFFFu) << x;
    SDL_DestroyTexture(tile);
}
