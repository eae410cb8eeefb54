/*
 * Lists the controls with their keys and pad buttons and lets the player replace them. Choosing a
 * row sets `waiting_`; the next fresh press that reaches `onKey` either cancels the wait or goes
 * to `bind`, which clears it, changes the bindings and stores them. While a row waits, `onKey`
 * claims every event, so the key being bound does not also work the menu. `show` draws the rows
 * from `waiting_` and the bindings and has to follow a change of either.
 */
#include "menus/keys_scene.h"

#include "game/coin_header.h"

namespace menus {

namespace {

// Rows 21 high at a step of 23 leave a gap of 2. The status line goes below six rows, at 118 + 23
// * 6 + 4 = 260.
constexpr float kRowsTop = 118, kRowStep = 23, kRowWidth = 420, kRowHeight = 21;
constexpr float kLabelX = 44, kKeysX = 235, kButtonsX = 375;
constexpr engine::Color kRowColor{0.09f, 0.11f, 0.16f, 1}, kWaitingColor{0.55f, 0.24f, 0.08f, 1};
constexpr engine::Color kInk{0.93f, 0.95f, 0.98f, 1}, kSoftInk{0.70f, 0.75f, 0.83f, 1};
constexpr const char* kHint = "Choose a control, then press its new key or pad button. Escape goes back.";

std::shared_ptr<engine::Text> addText(engine::Group& parent, const std::string& text, float size, engine::Color color,
                                      float x, float y, float anchorX = 0.5f, bool bold = false) {
    auto shown = parent.make<engine::Text>(text, size, color, bold);
    shown->x = x;
    shown->y = y;
    shown->anchorX = anchorX;
    return shown;
}

}  // namespace

KeysScene::KeysScene(game::Game& game) : game::MenuScreen(game) {
    background();
    title("images/titlekeys.png");
    game::CoinHeader(*view_, game_.coins());
    addText(*view_, "Control", 9, kSoftInk, kLabelX, kRowsTop - 20, 0);
    addText(*view_, "Keys", 9, kSoftInk, kKeysX, kRowsTop - 20);
    addText(*view_, "Gamepad", 9, kSoftInk, kButtonsX, kRowsTop - 20);
    for (size_t i = 0; i < rows_.size(); ++i) addRow(i, kRowsTop + kRowStep * static_cast<float>(i));
    status_ = addText(*view_, kHint, 9, kSoftInk, 240, kRowsTop + kRowStep * 6 + 4);
    // Newer than the focus ring and the back key: while waiting, every key is the binding's.
    game_.rt.onKey([this](const engine::KeyEvent& event) { return onKey(event); }, this);
    button("images/butdefaults.png", 90, 34, 422, game::kBottomY, [this] { restoreDefaults(); });
    auto back = [this] { leaveTo("butconfig"); };
    backButton(back);
    setBack(back);
    // The rows were made with empty key and button texts; this fills them in.
    show();
    // A pad of another kind plugged in meanwhile renames the buttons.
    game_.rt.onFrame([this, kind = game_.rt.padKind()]() mutable {
        // `kind` lives on inside the mutable closure as the kind last drawn, so the rows are
        // redrawn on a change and not on every frame.
        if (game_.rt.padKind() == kind) return;
        kind = game_.rt.padKind();
        show();
    }, this);
}

void KeysScene::addRow(size_t index, float y) {
    game::Control control = game::kAllControls[index];
    Row& row = rows_[index];
    row.box = view_->make<engine::Rect>(kRowWidth, kRowHeight, kRowColor);
    row.box->x = 240;
    row.box->y = y;
    row.box->alpha = 0.85f;
    row.box->onTouch = [](const engine::TouchEvent&) { return true; };
    row.box->onTap = [this, control](const engine::TapEvent&) {
        choose(control);
        return true;
    };
    // The same action as a tap, for a row reached through the focus.
    focus_.add(row.box, [this, control] { choose(control); });
    addText(*view_, std::string(game::controlLabel(control)), 10, kInk, kLabelX, y, 0, true);
    row.keys = addText(*view_, "", 10, kInk, kKeysX, y);
    row.buttons = addText(*view_, "", 10, kInk, kButtonsX, y);
}

// Choosing another row during a wait just moves the wait there; the bindings stay as they are
// until a key arrives.
void KeysScene::choose(game::Control control) {
    waiting_ = control;
    status_->setText("Press the new key or pad button for " + std::string(game::controlLabel(control)) + " (Escape or " +
                     engine::padButtonLabel("back", game_.rt.padKind()) + " keeps it as it is).");
    show();
}

bool KeysScene::onKey(const engine::KeyEvent& e) {
    // The name to compare with depends on the device, so "back" counts from a pad and "Escape"
    // from the keyboard, but not the other way round.
    bool escape = e.key == (e.fromGamepad ? "back" : "Escape");
    if (!waiting_) {
        if (escape && e.down && !e.repeat) leaveTo("butconfig");
        // Releases and repeats of the escape key are claimed too, though it takes a fresh press to
        // leave. Other keys are passed on.
        return escape;
    }
    // The key that chose the row may still be held down: without this check its repeat would be
    // bound at once. Releases and events without a key name are swallowed in the same way.
    if (!e.down || e.repeat || e.key.empty()) return true;
    if (escape) {
        waiting_.reset();
        status_->setText(kHint);
        show();
    } else {
        bind(e);
    }
    return true;
}

void KeysScene::bind(const engine::KeyEvent& e) {
    // Copied out first, because the reset empties `waiting_`. The reset in turn comes before
    // `show`, or the row would still be drawn as waiting.
    game::Control control = *waiting_;
    waiting_.reset();
    game_.bindings.bind(control, e.key, e.fromGamepad);
    store();
    game_.rt.trace("bound " + std::string(game::controlLabel(control)) + " to " + e.key);
    status_->setText(kHint);
    show();
}

void KeysScene::restoreDefaults() {
    // A waiting row has to be bound or cancelled first; until then this button does nothing.
    if (waiting_) return;
    game_.bindings = game::ControlBindings();
    store();
    show();
}

void KeysScene::store() {
    game_.bindings.store(game_.scores);
    game_.scores.save();
}

void KeysScene::show() {
    engine::PadKind kind = game_.rt.padKind();
    for (size_t i = 0; i < rows_.size(); ++i) {
        game::Control control = game::kAllControls[i];
        bool waiting = waiting_ == control;
        rows_[i].box->fill = waiting ? kWaitingColor : kRowColor;
        rows_[i].keys->setText(waiting ? "press a key..." : game_.bindings.keysText(control));
        rows_[i].buttons->setText(waiting ? "...or a button" : game_.bindings.buttonsText(control, kind));
    }
}

}  // namespace menus
