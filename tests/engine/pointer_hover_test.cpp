// The control under the mouse pointer lights up.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <unistd.h>

#include <filesystem>

#include "engine/alert.h"
#include "headless_runtime.h"

using namespace engine;

namespace {

// Two equal pictures, of which only the one with an onTap handler should react to the pointer. The
// tests move the pointer and read the `hovered` flags, or measure the drawn pixel.
class PointerHover : public ::testing::Test {
protected:
    void SetUp() override {
        button = rt->sceneLayer().make<Image>("images/butcontinue.png", 120, 40);
        button->x = 240;
        button->y = 160;
        button->onTap = [](const TapEvent&) { return true; };
        label = rt->sceneLayer().make<Image>("images/butcontinue.png", 120, 40);  // a picture that takes no taps
        label->x = 240;
        label->y = 260;
    }
    // The brightness (sum of red, green and blue) of the screen's pixel at a content point.
    int brightnessAt(float x, float y) {
        const auto file = std::filesystem::temp_directory_path() / ("ct2-hover-" + std::to_string(::getpid()) + ".png");
        EXPECT_TRUE(rt->screenshot(file));
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        std::filesystem::remove(file);
        // A real sum lies between 0 and 765, so -1 cannot be mistaken for a brightness.
        if (!loaded) return -1;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        // Scales content points to pixels: in a picture twice the content's size, point (240, 160)
        // is read at pixel (480, 320).
        const int px = static_cast<int>(x * rgba->w / kContentWidth), py = static_cast<int>(y * rgba->h / kContentHeight);
        const auto* p = static_cast<const Uint8*>(rgba->pixels) + py * rgba->pitch + px * 4;
        const int sum = p[0] + p[1] + p[2];
        SDL_FreeSurface(rgba);
        return sum;
    }

    // Declared before the images, so it is built before SetUp uses it and destroyed after they are
    // released.
    std::unique_ptr<Runtime> rt = headlessRuntime();
    std::shared_ptr<Image> button, label;
};

TEST_F(PointerHover, OnlyTheTappableControlUnderThePointerIsHovered) {
    // The order matters: the pointer goes on, off and on the button again, so both setting and
    // clearing are checked, without a step() in between.
    const struct {
        const char* what;
        float x, y;
        bool buttonHovered, labelHovered;
    } moves[] = {
        {"over the button", 240, 160, true, false},
        {"over a picture that takes no taps", 240, 260, false, false},
        {"back over the button", 200, 150, true, false},
        {"over nothing", 20, 20, false, false},
    };
    for (const auto& m : moves) {
        rt->pointerMoved(m.x, m.y);
        EXPECT_EQ(button->hovered, m.buttonHovered) << m.what;
        EXPECT_EQ(label->hovered, m.labelHovered) << m.what;
    }
    rt->pointerMoved(240, 160);
    rt->pointerLeft();
    EXPECT_FALSE(button->hovered) << "the pointer left the window";
}

// The pointer moves just once; after that, a step() alone has to bring `hovered` up to date with
// what blocks the button.
TEST_F(PointerHover, NothingIsHoveredUnderAnAlertOrWhileTouchesAreBlocked) {
    rt->pointerMoved(240, 160);
    rt->setTouchesBlocked(true);
    rt->step();
    EXPECT_FALSE(button->hovered);
    rt->setTouchesBlocked(false);
    rt->step();
    EXPECT_TRUE(button->hovered);
    showAlert(*rt, "Title", "", {"OK"});
    rt->step();
    EXPECT_FALSE(button->hovered) << "the alert's dim lies over the button";
}

// The button starts around (240, 160), away from the pointer, and is then moved under it.
TEST_F(PointerHover, AControlThatComesUnderAStillPointerLightsUp) {
    rt->pointerMoved(100, 60);
    EXPECT_FALSE(button->hovered);
    button->x = 100;
    button->y = 60;
    rt->step();
    EXPECT_TRUE(button->hovered);
}

TEST_F(PointerHover, AHoveredControlIsDrawnBrighterUnlessDisabled) {
    // Must be measured before the pointer arrives, as both later readings are compared with it.
    const int unlit = brightnessAt(240, 160);
    rt->pointerMoved(240, 160);
    const int lit = brightnessAt(240, 160);
    EXPECT_GT(lit, unlit + 30);
    button->alpha = 0.5f;  // a disabled control
    // The pointer is still over the button, so a value below `unlit` shows that hovering does not
    // make up for the lowered alpha.
    const int dimmed = brightnessAt(240, 160);
    EXPECT_LT(dimmed, unlit);
}

}  // namespace
