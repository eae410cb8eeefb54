#include <SDL_image.h>
#include <gtest/gtest.h>

#include "run_program.h"

namespace {

Uint32 pixelAt(SDL_Surface* s, int x, int y) {
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB888, 0);
    Uint32 p = static_cast<Uint32*>(rgb->pixels)[y * (rgb->pitch / 4) + x] & 0xFFFFFF;
    SDL_FreeSurface(rgb);
    return p;
}

}  // namespace

// Opens the real window under a virtual X server: a wide window shows the 480 x 320 picture scaled
// to its height with black bars left and right.
TEST(Window, OpensUnderXvfbAndLetterBoxesTheScene) {
    if (runCommand("command -v xvfb-run").status != 0) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    auto shot = dir.path() / "window.png";
    auto result = runCommand("env -u SDL_VIDEODRIVER xvfb-run -a -s '-screen 0 1280x720x24' " + std::string(CT2_BIN_DIR) +
                             "/cindertrack --data-dir " + dir.path().string() +
                             " --scene loading --window 900x400 --frames 45 --screenshot " + shot.string());
    ASSERT_EQ(result.status, 0) << result.err;
    SDL_Surface* image = IMG_Load(shot.string().c_str());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, 900);
    EXPECT_EQ(image->h, 400);
    // 480 x 320 scaled by 1.25 is 600 x 400, centred: bars of 150 pixels on each side.
    EXPECT_EQ(pixelAt(image, 20, 200), 0u);
    EXPECT_EQ(pixelAt(image, 880, 200), 0u);
    EXPECT_NE(pixelAt(image, 450, 200), 0u);
    EXPECT_NE(pixelAt(image, 160, 20), 0u);
    SDL_FreeSurface(image);
}
