#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/display.h"
#include "engine/runtime.h"

namespace engine {

enum class TextFieldPhase {
    Began,      // the field took the focus
    Editing,    // its text changed by typing or deleting
    Submitted,  // enter was pressed (the field keeps the focus; call unfocus() to end editing)
    Ended,      // the field gave up the focus
};

struct TextFieldStyle {
    float width = 200;
    float height = 30;
    float fontSize = 16;
    bool bold = false;
    std::string placeholder;               // shown, dimmed, while the field is empty
    size_t maxLength = 0;                  // in characters (code points); 0 = no limit
    std::function<bool(char32_t)> allow;   // which characters may be typed; empty = any printable
};

// A single-line editable text field, placed by its centre (x, y) in the scene's display tree.
// A tap focuses it; while focused it shows a blinking caret and takes the typed text (UTF-8),
// Backspace deletes the last character, enter submits and Escape (the back key) ends editing.
// Letter, digit and space keys and Backspace do not reach other key listeners meanwhile.
// One field is focused at a time: focusing one unfocuses the others on the stage. A field that
// is taken off the stage drops its focus silently. It must not outlive its runtime.
class TextField : public Group {
public:
    TextField(Runtime& rt, TextFieldStyle style);
    ~TextField() override;

    const std::string& text() const { return text_; }
    // Keeps only what typing could have produced: valid UTF-8, printable, allowed, within the
    // length. Sends no event.
    void setText(const std::string& utf8);

    void focus();
    void unfocus();
    bool focused() const { return focused_; }

    std::function<void(TextFieldPhase)> onInput;

private:
    bool handleKey(const KeyEvent& event);
    bool handleText(const std::string& utf8);
    bool append(const std::string& utf8);  // whether anything was added
    void deleteLast();
    bool leftTheStage();
    void dropFocus();
    void emit(TextFieldPhase phase);
    void refresh();
    void blink();

    Runtime& rt_;
    TextFieldStyle style_;
    std::string text_;
    bool focused_ = false;
    double blinkFrom_ = 0;
    std::shared_ptr<Rect> box_, caret_;
    std::shared_ptr<Text> shown_, placeholder_;
};

}  // namespace engine
