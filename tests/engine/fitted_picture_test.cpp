// The ground is drawn from copies resampled to the pixels it covers where that saves work, and
// from its file otherwise: either way it lands where it belongs, at the size it belongs.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <unistd.h>

#include <filesystem>

#include "engine/display.h"
#include "engine/runtime.h"

using namespace engine;

namespace {

// A 500-point picture in the plain file and, twice as dense, in the @2x file: its left half red,
// its right half blue, fully opaque or half see-through.
void writePicture(const std::filesystem::path& root, bool opaque) {
    std::filesystem::create_directories(root / "images");
    for (int density : {1, 2}) {
        const int side = 500 * density;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
        const Uint8 alpha = opaque ? 255 : 128;
        const SDL_Rect left{0, 0, side / 2, side}, right{side / 2, 0, side / 2, side};
        SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 230, 0, 0, alpha));
        SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 230, alpha));
        const auto file = root / "images" / (density == 1 ? "ground.png" : "ground@2x.png");
        IMG_SavePNG(s, file.string().c_str());
        SDL_FreeSurface(s);
    }
}

SDL_Color pixel(SDL_Surface* shot, int x, int y) {
    const auto* p = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch + x * 4;
    return {p[0], p[1], p[2], 255};
}

bool near(SDL_Color c, int r, int b) { return std::abs(c.r - r) < 40 && c.g < 40 && std::abs(c.b - b) < 40; }

}  // namespace

TEST(FittedPicture, TheGroundLandsInPlaceAtItsSizeWhetherFittedOrNot) {
    struct Case {
        const char* what;
        float scale;
        bool opaque;
    };
    // At 960 x 640 a point is two pixels: at scale 0.75 the 500-point picture covers 750 pixels,
    // fewer than its 1000-pixel file (fitted); at 1.5, 1500 (drawn from the file as it is).
    for (const Case& c : {Case{"made smaller", 0.75f, true}, Case{"enlarged", 1.5f, true},
                          Case{"see-through", 0.75f, false}}) {
        const auto root = std::filesystem::temp_directory_path() / ("ct2-fitted-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        writePicture(root, c.opaque);
        {
            RuntimeOptions options;
            options.headless = true;
            options.assetRoot = root;
            options.pictureWidth = 960;
            options.pictureHeight = 640;
            Runtime rt(options);
            auto ground = rt.sceneLayer().make<Image>("images/ground.png", 500, 500);
            ground->fittedToPixels = true;
            ground->x = 240;
            ground->y = 160;
            ground->setScale(c.scale);
            const auto shotFile = root / "shot.png";
            ASSERT_TRUE(rt.screenshot(shotFile)) << c.what;
            SDL_Surface* loaded = IMG_Load(shotFile.string().c_str());
            ASSERT_NE(loaded, nullptr) << c.what;
            SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
            const int half = static_cast<int>(500 * c.scale);  // pixels from the middle to an edge
            const int red = c.opaque ? 230 : 115, blue = red;
            EXPECT_TRUE(near(pixel(shot, 480 - 4, 320), red, 0)) << c.what;
            EXPECT_TRUE(near(pixel(shot, 480 + 4, 320), 0, blue)) << c.what;
            if (half < 480) {
                EXPECT_TRUE(near(pixel(shot, 480 - half + 4, 320), red, 0)) << c.what;
                EXPECT_TRUE(near(pixel(shot, 480 + half - 4, 320), 0, blue)) << c.what;
                EXPECT_TRUE(near(pixel(shot, 480 - half - 4, 320), 0, 0)) << c.what;
                EXPECT_TRUE(near(pixel(shot, 480 + half + 4, 320), 0, 0)) << c.what;
            }
            SDL_FreeSurface(shot);
        }
        std::filesystem::remove_all(root);
    }
}
