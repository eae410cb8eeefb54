/*
 * Moves a keyboard focus among a set of buttons, runs the focused one's action and keeps an
 * outline round it. handleKey ignores keys while no button is enabled; otherwise it activates, or
 * goes through cycle or moveInDirection to focusOn. That stores the index and starts a frame
 * listener, which runs updateOutline on every frame. Buttons are held weakly, so one that has been
 * destroyed simply counts as disabled. The focus is an index into entries_, which is why clear()
 * resets both.
 */
#include "engine/focus_ring.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/busy_indicator.h"

namespace engine {

namespace {

constexpr float kOutlinePadding = 3;

// Starts inside out, so the first point added sets all four sides and a box with no points is
// recognised by left > right.
struct Box {
    float left = std::numeric_limits<float>::max(), top = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest(), bottom = std::numeric_limits<float>::lowest();
    bool empty() const { return left > right; }
    Point centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
    void add(Point p) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
};

// The box round an object's shown parts, in the frame that `toFrame` maps its own content into.
// A group has no size of its own, so its box is the union of its visible children's.
void addBounds(const DisplayObject& object, const Affine& toFrame, Box& box) {
    if (auto* group = dynamic_cast<const Group*>(&object)) {
        for (auto& child : group->children())
            if (child->isVisible) addBounds(*child, toFrame.then(child->localTransform()), box);
        return;
    }
    // All four corners are mapped because under rotation any of them may be the outermost.
    float left = -object.anchorX * object.width(), top = -object.anchorY * object.height();
    for (Point corner : {Point{left, top}, Point{left + object.width(), top}, Point{left, top + object.height()},
                         Point{left + object.width(), top + object.height()}})
        box.add(toFrame.apply(corner));
}

Box boundsIn(const DisplayObject& object, const Affine& toFrame) {
    Box box;
    addBounds(object, toFrame, box);
    return box;
}

}  // namespace

FocusRing::FocusRing(Runtime& rt, Owner owner) : rt_(rt), owner_(owner) {
    keyListener_ = rt_.onKey([this](const KeyEvent& e) { return handleKey(e); }, owner);
}

FocusRing::~FocusRing() {
    // The listener captures this ring, so it must go before the ring does.
    rt_.removeListener(keyListener_);
    hideOutline();
}

void FocusRing::add(std::shared_ptr<DisplayObject> button, std::function<void()> activate) {
    if (button) entries_.push_back({button, std::move(activate)});
}

void FocusRing::clear() {
    entries_.clear();
    focus_.reset();
    hideOutline();
}

std::shared_ptr<DisplayObject> FocusRing::focused() const {
    // Null means either that nothing has the focus or that the focused button no longer exists.
    return focus_ ? entries_[*focus_].button.lock() : nullptr;
}

bool FocusRing::enabled(size_t index) const {
    auto button = entries_[index].button.lock();
    // The button's own opacity must be above a half, so a control dimmed to 0.5 is skipped.
    if (!button || !button->isVisible || button->alpha <= 0.5f || !takesInput(rt_, *button)) return false;
    Box box = boundsIn(*button, button->contentTransform());
    if (box.empty()) return false;
    Point c = box.centre();
    // The centre decides, so a button partly off the screen stays reachable while its middle is on
    // it.
    return c.x >= 0 && c.x <= kContentWidth && c.y >= 0 && c.y <= kContentHeight;
}

bool FocusRing::handleKey(const KeyEvent& e) {
    const std::string& key = e.name;
    bool navigation = key == "left" || key == "right" || key == "up" || key == "down" || key == "tab";
    bool press = key == "enter" || key == "space";
    if (!e.down || !(navigation || press) || entries_.empty()) return false;
    bool anyEnabled = false;
    for (size_t i = 0; i < entries_.size() && !anyEnabled; ++i) anyEnabled = enabled(i);
    if (!anyEnabled) return false;  // also while a modal is up or the scene is not shown

    if (press) {
        // The focus may rest on a button that has since been disabled; the key is then left
        // unhandled.
        if (!focus_ || !enabled(*focus_)) return false;
        auto activate = entries_[*focus_].activate;  // it may change scene and drop this ring
        // Nothing after this call touches a member, since the ring may be gone by then.
        if (activate) activate();
        return true;
    }
    // With nothing focused, the first arrow key acts like tab, whichever way it points.
    if (!focus_ || key == "tab") cycle();
    else if (key == "left") moveInDirection(-1, 0);
    else if (key == "right") moveInDirection(1, 0);
    else if (key == "up") moveInDirection(0, -1);
    else moveInDirection(0, 1);
    return true;
}

// To the next enabled button in the order they were added; from nothing, to the first.
void FocusRing::cycle() {
    size_t start = focus_ ? *focus_ + 1 : 0;
    // Goes once round the list and tries the current button last: with three entries and the focus
    // on index 2, it tries 0, 1, 2.
    for (size_t step = 0; step < entries_.size(); ++step) {
        size_t i = (start + step) % entries_.size();
        if (enabled(i)) return focusOn(i);
    }
}

// The nearest enabled button whose centre lies in the direction (dx, dy): those within 45
// degrees of it come first, and sideways distance counts double.
void FocusRing::moveInDirection(float dx, float dy) {
    auto from = entries_[*focus_].button.lock();
    // A destroyed button has no position to measure from, so the focus moves on in list order.
    if (!from) return cycle();
    Point here = boundsIn(*from, from->contentTransform()).centre();
    std::optional<size_t> best;
    float bestScore = std::numeric_limits<float>::max();
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (i == *focus_ || !enabled(i)) continue;
        auto button = entries_[i].button.lock();
        Point there = boundsIn(*button, button->contentTransform()).centre();
        // Splits the offset into distance along the direction and distance across it. Going right,
        // a button 40 right and 10 down scores 40 + 2 * 10 = 60; one 30 right and 35 down lies
        // beyond 45 degrees and scores 100 + 100000.
        float ahead = (there.x - here.x) * dx + (there.y - here.y) * dy;
        float aside = std::fabs((there.x - here.x) * dy - (there.y - here.y) * dx);
        // Buttons level with this one or behind it do not count, so moving right never picks one
        // in the same column.
        if (ahead < 1) continue;
        float score = ahead + 2 * aside + (aside > ahead ? 100000 : 0);
        // On a tie the button added first wins.
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    if (best) focusOn(*best);
}

void FocusRing::focusOn(size_t index) {
    focus_ = index;
    if (!frameListener_) frameListener_ = rt_.onFrame([this] { updateOutline(); }, owner_);
    updateOutline();
}

// The outline sits just above the focused button in its own group, so it slides and fades with it.
void FocusRing::updateOutline() {
    auto button = focused();
    Group* parent = button ? button->parent() : nullptr;
    if (!button || !parent || !enabled(*focus_)) {
        // Hidden rather than dropped, so it comes back on a later frame if the button is enabled
        // again.
        if (outline_) outline_->isVisible = false;
        return;
    }
    if (!outline_) {
        outline_ = std::make_shared<Rect>(0, 0, Color{1, 1, 1, 0.08f});
        outline_->anchorX = outline_->anchorY = 0;
        outline_->stroke = kFocusColor;
        outline_->strokeWidth = 2;
        outline_->name = "focus outline";
    }
    const auto& siblings = parent->children();
    auto at = std::find(siblings.begin(), siblings.end(), button);
    auto mine = std::find(siblings.begin(), siblings.end(), outline_);
    // Reinserted only when out of place, so the parent's list is not rewritten on every frame.
    if (mine == siblings.end() || mine != at + 1) {
        outline_->removeSelf();
        // Looked up again because taking the outline out may have shifted the siblings.
        auto position = std::find(siblings.begin(), siblings.end(), button) - siblings.begin();
        parent->insertAt(static_cast<size_t>(position) + 1, outline_);
    }
    // Measured in the parent's frame, where the outline lives; contentTransform() would apply the
    // ancestors' transforms twice.
    Box box = boundsIn(*button, button->localTransform());
    outline_->x = box.left - kOutlinePadding;
    outline_->y = box.top - kOutlinePadding;
    outline_->w = box.right - box.left + 2 * kOutlinePadding;
    outline_->h = box.bottom - box.top + 2 * kOutlinePadding;
    outline_->isVisible = true;
}

void FocusRing::hideOutline() {
    if (outline_) outline_->removeSelf();
    outline_.reset();
    if (frameListener_) rt_.removeListener(frameListener_);
    // Zero stands for no listener, which lets focusOn register a new one.
    frameListener_ = 0;
}

}  // namespace engine
