/*
 * Turns SDL controller events into the runtime's key events, keeping for each pad the set of
 * buttons last reported as held. Button events, axis movements, a removal and resync all end in
 * report, which compares with that set and passes on changes only. Analog controls become buttons
 * through one table that axisMoved and pressedNow share, so events and polling agree on what is
 * pressed.
 */
#include "engine/gamepads.h"

#include <SDL.h>

#include <type_traits>

#include "engine/runtime.h"

namespace engine {

namespace {

static_assert(std::is_same_v<SDL_JoystickID, int32_t>, "pads are kept by SDL's joystick ids");

// Two limits make a dead band: a push of 16000 presses, 12000 afterwards still counts as held, and
// 10999 lets go. A control rising from rest to 12000 is not pressed yet.
constexpr Sint16 kPressedAt = 16000;   // about half way
constexpr Sint16 kReleasedBelow = 11000;

PadKind kindOf(SDL_GameController* controller) {
    switch (SDL_GameControllerGetType(controller)) {
        case SDL_CONTROLLER_TYPE_XBOX360:
        case SDL_CONTROLLER_TYPE_XBOXONE: return PadKind::Xbox;
        case SDL_CONTROLLER_TYPE_PS3:
        case SDL_CONTROLLER_TYPE_PS4:
        case SDL_CONTROLLER_TYPE_PS5: return PadKind::PlayStation;
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO: return PadKind::Nintendo;
        default: return PadKind::Other;
    }
}

// The analog controls that count as buttons, with the axis and the side of it that presses them.
struct AxisButton {
    // The name is the key in Pad::held, so it must match what padButtonNames() uses for the
    // control, or resync would miss it.
    const char* name;
    SDL_GameControllerAxis axis;
    // Multiplied with the axis value so that a push toward this side is positive. SDL's y axis
    // grows downward, hence -1 for stickup.
    int side;
};
constexpr AxisButton kAxisButtons[] = {
    {"lefttrigger", SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1}, {"righttrigger", SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1},
    {"stickleft", SDL_CONTROLLER_AXIS_LEFTX, -1},        {"stickright", SDL_CONTROLLER_AXIS_LEFTX, 1},
    {"stickup", SDL_CONTROLLER_AXIS_LEFTY, -1},          {"stickdown", SDL_CONTROLLER_AXIS_LEFTY, 1},
};

}  // namespace

Gamepads::Gamepads() {
    // Buttons by their printed letters on pads that put them elsewhere.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "1");
}

Gamepads::~Gamepads() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
}

void Gamepads::open(Runtime& runtime, int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // SDL counts opens of one device, so the extra one has to be given back here or the pad would
    // stay open after close().
    if (pads_.count(id)) {
        SDL_GameControllerClose(controller);  // already open: the open added a reference
        return;
    }
    pads_[id] = Pad{controller, kindOf(controller), {}};
    newest_ = id;
    const char* name = SDL_GameControllerName(controller);
    runtime.trace(std::string("gamepad connected ") + (name ? name : "?"));
}

void Gamepads::close(Runtime& runtime, int32_t id) {
    auto found = pads_.find(id);
    if (found == pads_.end()) return;
    Pad& pad = found->second;
    // Walks a copy, because report erases each button from pad.held. It runs before the pad is
    // erased, since it still needs the entry.
    for (std::string button : std::set<std::string>(pad.held)) report(runtime, pad, button, false);
    SDL_GameControllerClose(pad.controller);
    pads_.erase(found);
    // SDL hands out rising instance ids, so the highest one left is the pad connected last among
    // those remaining.
    if (newest_ == id) newest_ = pads_.empty() ? -1 : pads_.rbegin()->first;
    runtime.trace("gamepad removed");
}

void Gamepads::report(Runtime& runtime, Pad& pad, const std::string& button, bool down) {
    // Repeated news of the same state stops here, which lets resync report every button without
    // sending duplicates.
    if (down == (pad.held.count(button) > 0)) return;
    if (down) pad.held.insert(button);
    else pad.held.erase(button);
    KeyEvent event;
    // The held set is already updated even when padEvent yields no event for this button.
    if (padEvent(button, down, event)) runtime.key(event);
}

void Gamepads::axisMoved(Runtime& runtime, Pad& pad, int axis, int value) {
    for (const AxisButton& b : kAxisButtons) {
        if (b.axis != axis) continue;
        // Computed as int: -32768 times -1 is 32768, which a Sint16 cannot hold.
        int push = value * b.side;
        bool held = pad.held.count(b.name) > 0;
        // Both sides of an axis are checked on each movement. A stick flung from left to 20000 has
        // a push of -20000 for stickleft, which is released, and 20000 for stickright, which is
        // pressed.
        if (!held && push >= kPressedAt) report(runtime, pad, b.name, true);
        else if (held && push < kReleasedBelow) report(runtime, pad, b.name, false);
    }
}

bool Gamepads::pressedNow(const Pad& pad, const std::string& button) const {
    for (const AxisButton& b : kAxisButtons)
        if (button == b.name) {
            int push = SDL_GameControllerGetAxis(pad.controller, b.axis) * b.side;
            // Uses the same dead band as axisMoved, so a trigger resting at 12000 keeps its last
            // reported state.
            return pad.held.count(button) ? push >= kReleasedBelow : push >= kPressedAt;
        }
    SDL_GameControllerButton which = SDL_GameControllerGetButtonFromString(button.c_str());
    return which != SDL_CONTROLLER_BUTTON_INVALID && SDL_GameControllerGetButton(pad.controller, which);
}

void Gamepads::resync(Runtime& runtime) {
    for (auto& [id, pad] : pads_)
        for (const std::string& button : padButtonNames()) report(runtime, pad, button, pressedNow(pad, button));
}

bool Gamepads::handle(Runtime& runtime, const SDL_Event& e) {
    switch (e.type) {
        // For an added device `which` is a device index, for a removed one the instance id; the
        // two must not be mixed.
        case SDL_CONTROLLERDEVICEADDED: open(runtime, e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: close(runtime, e.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto found = pads_.find(e.cbutton.which);
            const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
            // Events of pads not in pads_ and buttons without an SDL name are dropped, yet still
            // count as handled.
            if (found != pads_.end() && name) report(runtime, found->second, name, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto found = pads_.find(e.caxis.which);
            if (found != pads_.end())
                axisMoved(runtime, found->second, e.caxis.axis, e.caxis.value);
            return true;
        }
        default: return false;
    }
}

void Gamepads::rumble() {
    // Both motors run at 0x6000 of 0xFFFF, a little over a third of full strength, for 150
    // milliseconds.
    for (auto& [id, pad] : pads_) SDL_GameControllerRumble(pad.controller, 0x6000, 0x6000, 150);
}

PadKind Gamepads::kind() const {
    // With no pad connected newest_ is -1, which is not found and gives None.
    auto found = pads_.find(newest_);
    return found == pads_.end() ? PadKind::None : found->second.kind;
}

}  // namespace engine
