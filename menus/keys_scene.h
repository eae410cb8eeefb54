#pragma once
#include <array>
#include <memory>
#include <optional>

#include "game/control_bindings.h"
#include "game/menu_screen.h"

namespace menus {

// `keys`: the keys and gamepad buttons of accelerate, brake, steer left, steer right, pause and
// back, one row each. Choosing a row waits for the next key or pad button, which becomes that
// control's own (see ControlBindings::bind); the bindings are stored at once and every later race
// and screen uses them. Escape (on a pad its Back button, "View" on most) always leaves: while
// waiting it keeps the control as it was, otherwise it goes back to `butconfig`, so neither can
// be bound here. Traces "bound <control> to <key>".
class KeysScene : public game::MenuScreen {
public:
    explicit KeysScene(game::Game& game);

private:
    struct Row {
        std::shared_ptr<engine::Rect> box;
        std::shared_ptr<engine::Text> keys, buttons;
    };
    void addRow(size_t index, float y);
    void choose(game::Control control);
    bool onKey(const engine::KeyEvent& event);
    void bind(const engine::KeyEvent& event);
    void restoreDefaults();
    void store();
    void show();

    std::array<Row, game::kAllControls.size()> rows_;
    std::shared_ptr<engine::Text> status_;
    std::optional<game::Control> waiting_;
};

}  // namespace menus
