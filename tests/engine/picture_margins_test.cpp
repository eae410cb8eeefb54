// Pictures and sprite frames with wholly transparent margins are drawn without those margins:
// the screen must come out as if the margins had been drawn.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/display.h"
#include "engine/runtime.h"

using namespace engine;

namespace {

constexpr int kFrameW = 120, kFrameH = 90, kFrames = 3;

// A sheet of three frames; frame 1 holds an orange blob fading out towards its edge near the
// frame's top right, frame 2 a blue one near its bottom left, frame 3 nothing. Around the blobs every texel has alpha
// `marginAlpha`: 0 for the picture under test, 1 for the reference, whose margins are drawn.
void writeSheet(const std::filesystem::path& file, Uint8 marginAlpha) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kFrameW * kFrames, kFrameH, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < kFrameH; ++y)
        for (int x = 0; x < kFrameW * kFrames; ++x) {
            const int frame = x / kFrameW, fx = x % kFrameW;
            const int cx = frame == 0 ? 88 : 30, cy = frame == 0 ? 28 : 62;
            const double r = std::hypot(fx - cx, y - cy);
            // Gently fading, so that the software renderer's nearest texel, one off here and
            // there, changes a pixel only a little.
            const int alpha = frame < 2 ? std::max(0, static_cast<int>(255 - 10 * r)) : 0;
            auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = frame == 0 ? 250 : 20;
            p[1] = frame == 0 ? 140 : 60;
            p[2] = frame == 0 ? 10 : 240;
            p[3] = static_cast<Uint8>(std::max(alpha, static_cast<int>(marginAlpha)));
        }
    IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
}

SDL_Surface* shoot(Runtime& rt, const std::filesystem::path& file) {
    EXPECT_TRUE(rt.screenshot(file));
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

// The largest difference of any colour of any pixel, and how many pixels differ from the grey
// ground by more than 40 (where a blob was drawn).
std::pair<int, int> compare(SDL_Surface* a, SDL_Surface* b) {
    int largest = 0, coloured = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            const auto* p = static_cast<const Uint8*>(a->pixels) + y * a->pitch + x * 4;
            const auto* q = static_cast<const Uint8*>(b->pixels) + y * b->pitch + x * 4;
            bool blob = false;
            for (int c = 0; c < 3; ++c) {
                largest = std::max(largest, std::abs(p[c] - q[c]));
                blob = blob || std::abs(p[c] - 128) > 40;
            }
            coloured += blob;
        }
    return {largest, coloured};
}

}  // namespace

TEST(PictureMargins, APictureDrawnWithoutItsTransparentMarginsLooksTheSame) {
    struct Case {
        const char* what;
        bool sprite;
        int frame;
        float scale, rotation, anchorX, anchorY;
        bool blobShown;
    };
    const Case cases[] = {
        {"picture as it is", false, 1, 1, 0, 0.5f, 0.5f, true},
        {"picture enlarged and turned", false, 1, 2.6f, 30, 0.5f, 0.5f, true},
        {"picture made small, anchored at a corner", false, 1, 0.35f, 0, 0, 1, true},
        {"sprite, first frame", true, 1, 1.7f, -50, 0.5f, 0.5f, true},
        {"sprite, second frame, anchored off centre", true, 2, 2.2f, 10, 0.2f, 0.8f, true},
        {"sprite, empty frame", true, 3, 2, 0, 0.5f, 0.5f, false},
    };
    const auto root = std::filesystem::temp_directory_path() / ("ct2-margins-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "images");
    writeSheet(root / "images" / "bare.png", 0);
    writeSheet(root / "images" / "drawn.png", 1);
    {
        RuntimeOptions options;
        options.headless = true;
        options.assetRoot = root;
        options.pictureWidth = 960;
        options.pictureHeight = 640;
        Runtime rt(options);
        rt.sceneLayer().make<Rect>(480, 320, Color{0.5f, 0.5f, 0.5f, 1})->anchorX = 0;
        rt.sceneLayer().children().back()->anchorY = 0;
        for (const Case& c : cases) {
            SDL_Surface* shots[2] = {};
            for (int reference = 0; reference < 2; ++reference) {
                const std::string path = reference ? "images/drawn.png" : "images/bare.png";
                std::shared_ptr<DisplayObject> shown;
                if (c.sprite) {
                    auto sprite = rt.sceneLayer().make<Sprite>(SpriteSheet{path, kFrameW, kFrameH, kFrames},
                                                               std::vector<SpriteSequence>{{"all", 1, kFrames}});
                    sprite->setFrame(c.frame);
                    shown = sprite;
                } else {
                    shown = rt.sceneLayer().make<Image>(path, kFrameW * kFrames, kFrameH);
                }
                shown->x = 231.3f;
                shown->y = 158.6f;
                shown->setScale(c.scale);
                shown->rotation = c.rotation;
                shown->anchorX = c.anchorX;
                shown->anchorY = c.anchorY;
                shots[reference] = shoot(rt, root / "shot.png");
                shown->removeSelf();
            }
            ASSERT_TRUE(shots[0] && shots[1]) << c.what;
            const auto [largest, coloured] = compare(shots[0], shots[1]);
            EXPECT_LE(largest, 12) << c.what;
            EXPECT_EQ(coloured > 20, c.blobShown) << c.what << ": " << coloured << " coloured pixels";
            SDL_FreeSurface(shots[0]);
            SDL_FreeSurface(shots[1]);
        }
    }
    std::filesystem::remove_all(root);
}
