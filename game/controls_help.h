#pragma once
#include <memory>
#include <string>

#include "engine/display.h"
#include "engine/input.h"
#include "engine/runtime.h"
#include "game/control_bindings.h"

namespace game {

// The keys and gamepad buttons bound to the race's controls, as one line each for help texts:
// "Keys: steer Left/A, Right/D · hold Up/W to accelerate · brake Down/S/Space · pause Escape/P" and
// "Pad: steer Stick/D-pad · hold RT/A to accelerate · brake LT/X · pause Menu" (with keys and
// buttons the car accelerates only while accelerate is held, whatever the touch layout). The pad's button names
// follow its kind ("RT", "R2", "ZR"); without a pad they are the most common ones.
std::string keyboardHelp(const ControlBindings& bindings);
std::string gamepadHelp(const ControlBindings& bindings, engine::PadKind kind);

// The two lines in small text, wrapped to `width`, in `parent`: centred on (x, y), or with
// TextAlign::Left starting at x. A pad of another kind plugged in while the screen is shown
// renames the buttons at once (a frame listener of `owner`).
std::shared_ptr<engine::Text> addControlsHelp(engine::Runtime& rt, engine::Owner owner, engine::Group& parent,
                                              const ControlBindings& bindings, float x, float y, float width,
                                              engine::TextAlign align = engine::TextAlign::Center);

}  // namespace game
