#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/display.h"
#include "engine/runtime.h"

namespace engine {

// The colour that marks keyboard focus in every widget.
constexpr Color kFocusColor{0.30f, 0.65f, 1.0f, 1.0f};

// Keyboard and gamepad navigation over a scene's on-screen buttons. The arrows move the focus to
// the nearest enabled button in that direction (by position on screen), tab cycles through them in
// the order they were added, enter or space activates the focused one. Nothing is focused until
// the first arrow or tab press, so touch and mouse players never see the outline that follows the
// focused button. A button is skipped while disabled: invisible, at half opacity or less (the
// game's way of showing a disabled control), off the screen or no longer on the stage. The back key is left alone: it belongs to the scene.
// Keys are ignored while an alert or the busy indicator is up.
class FocusRing {
public:
    // Its key listener is registered with `owner` (the scene), so it ends with the scene at the latest.
    FocusRing(Runtime& rt, Owner owner);
    ~FocusRing();
    FocusRing(const FocusRing&) = delete;
    FocusRing& operator=(const FocusRing&) = delete;

    // The ring holds the button weakly: a button dropped by the scene simply stops counting.
    void add(std::shared_ptr<DisplayObject> button, std::function<void()> activate);
    void clear();

    // The focused button, or null while nothing is focused.
    std::shared_ptr<DisplayObject> focused() const;

private:
    struct Entry {
        std::weak_ptr<DisplayObject> button;
        std::function<void()> activate;
    };
    bool handleKey(const KeyEvent& event);
    bool enabled(size_t index) const;
    void moveInDirection(float dx, float dy);
    void cycle();
    void focusOn(size_t index);
    void updateOutline();
    void hideOutline();

    Runtime& rt_;
    Owner owner_;
    ListenerId keyListener_ = 0;
    ListenerId frameListener_ = 0;
    std::vector<Entry> entries_;
    std::optional<size_t> focus_;
    std::shared_ptr<Rect> outline_;
};

}  // namespace engine
