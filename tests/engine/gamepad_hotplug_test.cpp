// A gamepad plugged in and pulled out while the game runs, as SDL's virtual pads stand in for real
// ones: its buttons reach the key listeners at once, and pulling it out lets go of what it held.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/runtime.h"

namespace {

int attachPad(Uint16 vendor = 0, Uint16 product = 0) {
    SDL_VirtualJoystickDesc desc{};
    desc.vendor_id = vendor;
    desc.product_id = product;
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    return SDL_JoystickAttachVirtualEx(&desc);
}

}  // namespace

TEST(GamepadHotPlug, APadPluggedInWhileRunningDrivesAtOnceAndLetsGoWhenPulledOut) {
    // The window of the dummy video driver never has the focus, and pads speak only to a focused one.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    engine::RuntimeOptions options;
    options.windowWidth = 480;
    options.windowHeight = 320;
    options.headless = false;
    engine::Runtime rt(options);
    std::vector<std::string> heard;
    rt.onKey([&](const engine::KeyEvent& e) {
        if (e.fromGamepad) heard.push_back(e.key + (e.down ? " down" : " up"));
        return true;
    });
    rt.step();

    int device = attachPad();
    ASSERT_GE(device, 0) << SDL_GetError();
    rt.step();
    SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(pad, nullptr) << "the game opened the pad as it came";
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
    rt.step();
    rt.step();
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (std::vector<std::string>{"a down", "righttrigger down"}));

    heard.clear();
    SDL_JoystickDetachVirtual(device);
    rt.step();
    rt.step();
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (std::vector<std::string>{"a up", "righttrigger up"}));
}

TEST(GamepadHotPlug, ThePadsKindFollowsWhatSdlReports) {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    engine::RuntimeOptions options;
    options.headless = false;
    engine::Runtime rt(options);
    EXPECT_EQ(rt.padKind(), engine::PadKind::None);
    struct Case {
        Uint16 vendor, product;
        engine::PadKind kind;
    };
    for (const Case& c : {Case{0x054c, 0x09cc, engine::PadKind::PlayStation}, {0x045e, 0x02ea, engine::PadKind::Xbox}}) {
        int device = attachPad(c.vendor, c.product);
        ASSERT_GE(device, 0) << SDL_GetError();
        rt.step();
        EXPECT_EQ(rt.padKind(), c.kind) << c.vendor;
        SDL_JoystickDetachVirtual(device);
        rt.step();
    }
    EXPECT_EQ(rt.padKind(), engine::PadKind::None);
}
