#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"
#include "engine/storage_box.h"
#include "game/settings_table.h"

namespace game {

// What the player can bind to keys and gamepad buttons.
enum class Control { Accelerate, Brake, SteerLeft, SteerRight, Pause, Back };
constexpr std::array<Control, 6> kAllControls = {Control::Accelerate, Control::Brake, Control::SteerLeft,
                                                 Control::SteerRight, Control::Pause, Control::Back};
std::string_view controlLabel(Control control);  // "Accelerate", "Steer left", ...
bool isDriving(Control control);                  // the four that drive the car

// Whether a stored text is a list of known keys (or gamepad buttons) that names at least one.
bool isKeyList(std::string_view text);
bool isPadList(std::string_view text);

// The keys and gamepad buttons of every control, as stored in the box. Keys are named as the
// keyboard names them ("Up", "Space", "W"), buttons as the engine does ("a", "righttrigger").
class ControlBindings {
public:
    ControlBindings();  // the first-run bindings
    // Unreadable stored lists read as their first-run values.
    static ControlBindings read(const engine::StorageBox& box);
    void store(engine::StorageBox& box) const;  // stores every list; the caller saves

    const std::vector<std::string>& keys(Control control) const { return keys_[index(control)]; }
    const std::vector<std::string>& buttons(Control control) const { return buttons_[index(control)]; }
    // Whether the key or button of `event` is bound to `control`.
    bool binds(Control control, const engine::KeyEvent& event) const;

    // Makes `key` (a button when `fromGamepad`) the only one of `control`. Another control that had
    // it loses it; one left with nothing takes the keys `control` had. Pause and Back may share.
    void bind(Control control, const std::string& key, bool fromGamepad);

    // For help texts: "Up / W", "RT / A".
    std::string keysText(Control control) const;
    std::string buttonsText(Control control, engine::PadKind kind) const;

    bool operator==(const ControlBindings&) const = default;

private:
    static size_t index(Control control) { return static_cast<size_t>(control); }
    std::array<std::vector<std::string>, kAllControls.size()> keys_, buttons_;
};

// The stored keys that hold a control's keys and gamepad buttons.
const Setting& keysSetting(Control control);
const Setting& buttonsSetting(Control control);

}  // namespace game
