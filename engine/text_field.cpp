/*
 * Edits one line of UTF-8 text in the display tree and draws it with a caret. Taking the focus
 * first ends editing in the other fields on the stage, then registers key, text and frame
 * listeners with this field as their owner; dropFocus() releases them. Typed text goes through
 * handleText() to append(), which filters it, while handleKey() deals with deleting, submitting
 * and leaving. After a change of text or focus, refresh() works out what is visible. Where an
 * event is sent, emit() comes last, because the listener may destroy the field.
 */
#include "engine/text_field.h"

#include <SDL.h>
#include <unicode/utf8.h>

#include <cctype>
#include <vector>

#include "engine/busy_indicator.h"
#include "engine/focus_ring.h"
#include "engine/platform.h"

namespace engine {

namespace {

constexpr float kInset = 7;
constexpr double kBlinkMs = 530;
constexpr Color kFill{0.06f, 0.07f, 0.09f, 0.88f};
constexpr Color kEdge{1, 1, 1, 0.35f};
constexpr Color kTextColor{1, 1, 1, 1};
constexpr Color kPlaceholderColor{1, 1, 1, 0.4f};

// Decodes UTF-8, skipping every ill-formed sequence (overlong forms, surrogates, stray bytes).
std::vector<char32_t> decodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    const auto length = static_cast<int32_t>(s.size());
    // U8_NEXT moves i past the sequence itself and makes cp negative for an ill-formed one, so the
    // loop has no step of its own.
    for (int32_t i = 0; i < length;) {
        UChar32 cp;
        U8_NEXT(s.data(), i, length, cp);
        if (cp >= 0) out.push_back(static_cast<char32_t>(cp));
    }
    return out;
}

void appendUtf8(std::string& out, char32_t cp) {
    char bytes[U8_MAX_LENGTH];
    int32_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, cp);
    out.append(bytes, static_cast<size_t>(length));
}

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Control characters (C0, DEL and C1) have no place in a single line of text.
bool printable(char32_t cp) { return cp >= 0x20 && !(cp >= 0x7F && cp < 0xA0); }

size_t codePoints(const std::string& s) {
    size_t n = 0;
    for (char c : s) n += isContinuationByte(c) ? 0 : 1;
    return n;
}

// Keys whose characters arrive as text events: the field takes them so they act nowhere else.
bool typingKey(const std::string& name) {
    return name == "space" || (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])));
}

void collectFields(const Group& group, std::vector<std::shared_ptr<TextField>>& out) {
    for (auto& child : group.children()) {
        if (auto field = std::dynamic_pointer_cast<TextField>(child)) out.push_back(field);
        if (auto* sub = dynamic_cast<const Group*>(child.get())) collectFields(*sub, out);
    }
}

// The part of `text` that fits `room` points: its end while editing (the caret is there), else its start.
std::string fitting(Text& probe, const std::string& text, float room, bool keepEnd) {
    // Byte offsets where characters begin, ending with the total size. "héy" gives 0, 1, 3, 4, so
    // dropping one character leaves "éy" when the end is kept and "hé" otherwise.
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i)
        if (!isContinuationByte(text[i])) starts.push_back(i);
    starts.push_back(text.size());
    auto piece = [&](size_t k) {
        return keepEnd ? text.substr(starts[k]) : text.substr(0, starts[starts.size() - 1 - k]);
    };
    auto fits = [&](size_t k) {
        probe.setText(piece(k));
        return probe.width() <= room;
    };
    size_t low = 0, high = starts.size() - 1;  // dropping `high` characters leaves nothing, which fits
    // Binary search for the fewest characters to drop, relying on shorter pieces being no wider.
    // If two characters of "abcd" fit, low and high go 0-4, 0-2, 2-2. The probe keeps the last
    // piece tried, so the caller must set its text afterwards.
    while (low < high) {
        size_t mid = (low + high) / 2;
        if (fits(mid)) high = mid;
        else low = mid + 1;
    }
    return piece(low);
}

}  // namespace

TextField::TextField(Runtime& rt, TextFieldStyle style) : rt_(rt), style_(std::move(style)) {
    box_ = make<Rect>(style_.width, style_.height, kFill);
    box_->stroke = kEdge;
    box_->strokeWidth = 1;
    box_->onTouch = [](const TouchEvent&) { return true; };
    box_->onTap = [this](const TapEvent&) {
        focus();
        return true;
    };
    float left = -style_.width / 2 + kInset;
    placeholder_ = make<Text>(style_.placeholder, style_.fontSize, kPlaceholderColor, style_.bold);
    shown_ = make<Text>("", style_.fontSize, kTextColor, style_.bold);
    for (auto* text : {placeholder_.get(), shown_.get()}) {
        text->anchorX = 0;
        text->x = left;
    }
    caret_ = make<Rect>(1.5f, style_.fontSize * 1.15f, kTextColor);
    caret_->anchorX = 0;
    refresh();
}

TextField::~TextField() {
    // Without the focus check, destroying an idle field would stop the text input of the one being
    // edited.
    if (focused_ && !rt_.headless()) {
        SDL_StopTextInput();
        showScreenKeyboard(false);
    }
    rt_.releaseOwner(this);
}

void TextField::setText(const std::string& utf8) {
    text_.clear();
    append(utf8);
    refresh();
}

void TextField::focus() {
    if (focused_) return;
    std::vector<std::shared_ptr<TextField>> fields;  // collected first: their listeners may change the tree
    collectFields(rt_.stage(), fields);
    // Has to precede SDL_StartTextInput() below: a field losing its focus stops text input, which
    // would undo the start.
    for (auto& other : fields)
        if (other.get() != this) other->unfocus();
    focused_ = true;
    blinkFrom_ = rt_.clock.ms();
    rt_.onKey([this](const KeyEvent& e) { return handleKey(e); }, this);
    rt_.onText([this](const std::string& s) { return handleText(s); }, this);
    rt_.onFrame([this] { blink(); }, this);
    if (!rt_.headless()) {
        SDL_StartTextInput();
        showScreenKeyboard(true);
    }
    refresh();
    emit(TextFieldPhase::Began);
}

void TextField::unfocus() {
    if (!focused_) return;
    dropFocus();
    emit(TextFieldPhase::Ended);
}

void TextField::dropFocus() {
    focused_ = false;
    rt_.releaseOwner(this);
    if (!rt_.headless()) {
        SDL_StopTextInput();
        showScreenKeyboard(false);
    }
    refresh();
}

// Walks up to the root of the tree. It runs when a key or text arrives, so a removed field keeps
// its focus until then.
bool TextField::leftTheStage() {
    const DisplayObject* top = this;
    while (top->parent()) top = top->parent();
    if (top == &rt_.stage()) return false;
    dropFocus();  // its scene may be gone: tell nobody
    return true;
}

bool TextField::handleKey(const KeyEvent& e) {
    if (leftTheStage() || !takesInput(rt_, *this)) return false;
    if (e.name == "back") {
        // Backspace arrives as "back" too, told apart by its flag. Holding it goes on deleting,
        // while repeats of the plain back key do nothing.
        if (e.down && e.backspace) deleteLast();
        else if (e.down && !e.repeat) unfocus();
        return true;
    }
    if (e.name == "enter") {
        if (e.down) emit(TextFieldPhase::Submitted);
        return true;
    }
    return typingKey(e.name);
}

bool TextField::handleText(const std::string& utf8) {
    if (leftTheStage() || !takesInput(rt_, *this)) return false;
    if (append(utf8)) {
        blinkFrom_ = rt_.clock.ms();
        refresh();
        emit(TextFieldPhase::Editing);
    }
    return true;
}

// Rejected characters are skipped without using up the limit. With maxLength 5 and "abcd" present,
// adding "\nxy" skips the newline, takes x, stops at y and returns true.
bool TextField::append(const std::string& utf8) {
    size_t length = codePoints(text_);
    bool added = false;
    for (char32_t cp : decodeUtf8(utf8)) {
        if (style_.maxLength > 0 && length >= style_.maxLength) break;
        if (!printable(cp) || (style_.allow && !style_.allow(cp))) continue;
        appendUtf8(text_, cp);
        ++length;
        added = true;
    }
    return added;
}

void TextField::deleteLast() {
    if (text_.empty()) return;
    // Steps back over continuation bytes to the lead byte, so "aé" (three bytes) is cut at offset
    // 1, leaving "a".
    size_t end = text_.size() - 1;
    while (end > 0 && isContinuationByte(text_[end])) --end;
    text_.erase(end);
    blinkFrom_ = rt_.clock.ms();
    refresh();
    emit(TextFieldPhase::Editing);
}

void TextField::emit(TextFieldPhase phase) {
    auto keepAlive = weak_from_this().lock();  // the listener may drop the field
    // Calling a copy lets the listener replace onInput while it runs.
    if (auto listener = onInput) listener(phase);
}

void TextField::refresh() {
    box_->stroke = focused_ ? kFocusColor : kEdge;
    box_->strokeWidth = focused_ ? 2 : 1;
    // While focused, 3 points are set aside for the caret, which needs a gap of 1 plus its width
    // of 1.5. A width of 200 leaves 183, or 186 unfocused.
    float room = style_.width - 2 * kInset - (focused_ ? 3 : 0);
    shown_->setText(fitting(*shown_, text_, room, focused_));
    placeholder_->isVisible = text_.empty();
    caret_->x = shown_->x + shown_->width() + 1;
    blink();
}

void TextField::blink() {
    // Even half-periods show the caret: 600 ms after blinkFrom_ gives 1, hidden; 1100 ms gives 2,
    // visible. Resetting blinkFrom_ on an edit therefore shows it at once.
    caret_->isVisible = focused_ && static_cast<long>((rt_.clock.ms() - blinkFrom_) / kBlinkMs) % 2 == 0;
}

}  // namespace engine
