// A sprite shows the frame it is set to, whatever whole-pixel size its sheet's picture was
// rounded to when it was made at a density above its layout.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <unistd.h>

#include <filesystem>

#include "engine/display.h"
#include "engine/runtime.h"

using namespace engine;

namespace {

constexpr SDL_Color kFrameColours[] = {{220, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 230, 255}};

// A three-frame sheet laid out as 3 x 150 by 210 points, made at about twice that size with the
// width rounded up and the height rounded down (901 x 419 pixels); frame k is filled with colour k.
std::filesystem::path writeSheet(const std::filesystem::path& root) {
    std::filesystem::create_directories(root / "images");
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 901, 419, 32, SDL_PIXELFORMAT_RGBA32);
    for (int k = 0; k < 3; ++k) {
        const SDL_Rect frame{k * 901 / 3, 0, 901 / 3 + 1, 419};
        const SDL_Color c = kFrameColours[k];
        SDL_FillRect(sheet, &frame, SDL_MapRGBA(sheet->format, c.r, c.g, c.b, c.a));
    }
    const auto file = root / "images" / "sheet.png";
    IMG_SavePNG(sheet, file.string().c_str());
    SDL_FreeSurface(sheet);
    return file;
}

SDL_Color pixelAtCentre(Runtime& rt, const std::filesystem::path& shot) {
    EXPECT_TRUE(rt.screenshot(shot));
    SDL_Surface* loaded = IMG_Load(shot.string().c_str());
    if (!loaded) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    const auto* p = static_cast<const Uint8*>(rgba->pixels) + rgba->h / 2 * rgba->pitch + rgba->w / 2 * 4;
    const SDL_Color colour{p[0], p[1], p[2], 255};
    SDL_FreeSurface(rgba);
    return colour;
}

TEST(SpriteSheet, EachFrameOfASheetRoundedToWholePixelsIsDrawn) {
    const auto root = std::filesystem::temp_directory_path() / ("ct2-sprites-" + std::to_string(::getpid()));
    writeSheet(root);
    RuntimeOptions options;
    options.headless = true;
    options.assetRoot = root;
    Runtime rt(options);
    auto sprite = rt.sceneLayer().make<Sprite>(SpriteSheet{"images/sheet.png", 150, 210, 3},
                                               std::vector<SpriteSequence>{{"all", 1, 3}});
    sprite->x = 240;
    sprite->y = 160;
    for (int frame = 1; frame <= 3; ++frame) {
        sprite->setFrame(frame);
        const SDL_Color seen = pixelAtCentre(rt, root / "shot.png");
        const SDL_Color wanted = kFrameColours[frame - 1];
        EXPECT_NEAR(seen.r, wanted.r, 8) << "frame " << frame;
        EXPECT_NEAR(seen.g, wanted.g, 8) << "frame " << frame;
        EXPECT_NEAR(seen.b, wanted.b, 8) << "frame " << frame;
    }
    std::filesystem::remove_all(root);
}

}  // namespace
