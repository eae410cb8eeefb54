/*
 * Scrolls a column of equally high rows by moving one content group, and builds a row only when it
 * first comes into view. Drags, the wheel and momentum go through setOffset, which clamps the
 * offset, shifts the content and lets updateRows decide which rows are visible and how opaque they
 * are. When a touch ends, a drag starts momentum from its recent samples, while anything else arms
 * the tap event that follows to activate a row.
 */
#include "engine/scroll_list.h"

#include <algorithm>
#include <cmath>

#include "engine/busy_indicator.h"
#include "engine/focus_ring.h"

namespace engine {

namespace {

constexpr float kDragSlop = 8;          // a touch that moves further than this scrolls instead of tapping
constexpr double kVelocityWindowMs = 100;
constexpr float kFriction = 0.92f;      // momentum kept per tick
constexpr float kStopSpeed = 0.25f;     // points per tick

}  // namespace

ScrollList::ScrollList(Runtime& rt, ScrollListLayout layout, RowBuilder buildRow)
    : rt_(rt), layout_(layout), buildRow_(std::move(buildRow)) {
    // The row height is a divisor throughout, so it is kept at 1 or more.
    layout_.rowHeight = std::max(1.0f, layout_.rowHeight);
    x = layout_.left;
    y = layout_.top;
    auto background = make<Rect>(layout_.width, layout_.height, layout_.background);
    background->anchorX = background->anchorY = 0;
    content_ = make<Group>();
    highlight_ = content_->make<Rect>(layout_.width, layout_.rowHeight, Color{kFocusColor.r, kFocusColor.g, kFocusColor.b, 0.18f});
    highlight_->anchorX = highlight_->anchorY = 0;
    highlight_->stroke = kFocusColor;
    highlight_->strokeWidth = 1.5f;
    highlight_->isVisible = false;

    onTouch = [this](const TouchEvent& e) { return handleTouch(e); };
    onTap = [this](const TapEvent& e) { return handleTap(e); };
    rt_.onKey([this](const KeyEvent& e) { return handleKey(e); }, this);
    rt_.onWheel([this](float steps) { return handleWheel(steps); }, this);
}

// The momentum listener has the same owner as the key and wheel listeners, so this stops a list
// that is still gliding too.
ScrollList::~ScrollList() { rt_.releaseOwner(this); }

void ScrollList::reload(int count) {
    for (auto& [index, row] : rows_) row->removeSelf();
    rows_.clear();
    count_ = std::max(0, count);
    if (selected_ && *selected_ >= count_) selected_.reset();
    // Clamps to the new length: at offset 300, five 40-point rows in a 160-point list leave 200 -
    // 160 = 40.
    setOffset(offset_);
}

void ScrollList::scrollTo(int index) {
    stopMomentum();
    // The inner max keeps the upper bound at 0 for an empty list, since std::clamp needs ordered
    // bounds.
    setOffset(static_cast<float>(std::clamp(index, 0, std::max(0, count_ - 1))) * layout_.rowHeight);
}

float ScrollList::maxOffset() const {
    return std::max(0.0f, static_cast<float>(count_) * layout_.rowHeight - layout_.height);
}

void ScrollList::setOffset(float offset) {
    offset_ = std::clamp(offset, 0.0f, maxOffset());
    content_->y = -offset_;
    updateRows();
}

// The share of a row's height inside the list, 0 to 1. With 40-point rows at offset 50, row 1
// spans 40 to 80, so 30 points are inside and the result is 0.75.
float ScrollList::shownFraction(int index) const {
    float top = static_cast<float>(index) * layout_.rowHeight;
    float inside = std::min(top + layout_.rowHeight, offset_ + layout_.height) - std::max(top, offset_);
    return std::clamp(inside / layout_.rowHeight, 0.0f, 1.0f);
}

// Builds the rows that come into view and shows each by how much of it is inside.
void ScrollList::updateRows() {
    // Rows that scroll out stay built and are only hidden; the loop below shows again those still
    // inside.
    for (auto& [index, row] : rows_) row->isVisible = false;
    int first = static_cast<int>(std::floor(offset_ / layout_.rowHeight));
    int last = static_cast<int>(std::floor((offset_ + layout_.height) / layout_.rowHeight));
    for (int i = std::max(0, first); i <= last && i < count_; ++i) {
        float fraction = shownFraction(i);
        if (fraction <= 0.5f) continue;
        auto& slot = rows_[i];
        if (!slot) {
            auto row = std::make_shared<Group>();  // kept here: the builder may reload the list
            // Stored before the builder runs, so a scroll from inside the builder finds this row
            // instead of building it twice. A reload there empties the map, so slot must not be
            // used after the builder returns.
            slot = row;
            row->y = static_cast<float>(i) * layout_.rowHeight;
            content_->insert(row);
            if (buildRow_) buildRow_(*row->make<Group>(), i);
            if (rows_.count(i) == 0) return;  // the builder reloaded the list, which updated it
        }
        rows_[i]->isVisible = true;
        // Maps the visible half of the range to the full fade: 0.5 gives 0, 0.75 gives 0.5 and 1
        // gives 1.
        rows_[i]->alpha = std::min(1.0f, (fraction - 0.5f) * 2);
    }
    content_->toFront(highlight_.get());
    bool highlight = highlightShown_ && selected_ && shownFraction(*selected_) > 0.5f;
    highlight_->isVisible = highlight;
    if (highlight) {
        highlight_->y = static_cast<float>(*selected_) * layout_.rowHeight;
        highlight_->alpha = std::min(1.0f, (shownFraction(*selected_) - 0.5f) * 2);
    }
}

// Scrolls by the least that brings the whole row inside: from offset 0 in a 320-point list, row 8
// of 40-point rows ends at 360, so the offset becomes 40. A row already inside still needs
// updateRows, because the highlight may have moved.
void ScrollList::keepInView(int index) {
    float top = static_cast<float>(index) * layout_.rowHeight;
    if (top < offset_) setOffset(top);
    else if (top + layout_.rowHeight > offset_ + layout_.height) setOffset(top + layout_.rowHeight - layout_.height);
    else updateRows();
}

void ScrollList::activate(int index) {
    selected_ = index;
    updateRows();
    // Calls a copy, so the handler may replace onRowTap while it runs.
    if (auto tapped = onRowTap) tapped(index);
}

bool ScrollList::handleTouch(const TouchEvent& e) {
    if (e.phase == TouchPhase::Began) {
        if (dragTouch_) return true;  // one finger scrolls; the others are kept from the scene below
        Affine inverse;
        if (!contentTransform().invert(inverse)) return false;
        Point local = inverse.apply({e.x, e.y});
        if (local.x < 0 || local.y < 0 || local.x > layout_.width || local.y > layout_.height) return false;
        stopMomentum();
        dragTouch_ = e.id;
        dragFromOffset_ = offset_;
        dragging_ = tapArmed_ = false;
        samples_ = {{rt_.clock.ms(), e.y}};
        return true;
    }
    // With no drag active, the empty dragTouch_ differs from every id, so late events of such
    // touches end here too.
    if (e.id != dragTouch_) return true;
    if (e.phase == TouchPhase::Cancelled) {
        dragTouch_.reset();
        return true;
    }
    // Once set, this stays set for the touch: moving back to the start does not make it a tap
    // again.
    if (std::fabs(e.y - e.yStart) > kDragSlop) dragging_ = true;
    // Measured from the start of the drag, so clamping at an end adds up no error. From offset
    // 100, a finger 30 points higher gives 130.
    if (dragging_) setOffset(dragFromOffset_ - (e.y - e.yStart));
    samples_.push_back({rt_.clock.ms(), e.y});
    while (samples_.size() > 2 && samples_.back().ms - samples_.front().ms > kVelocityWindowMs) samples_.pop_front();
    if (e.phase == TouchPhase::Ended) {
        dragTouch_.reset();
        tapArmed_ = !dragging_;
        if (dragging_) startMomentum();
    }
    return true;
}

// A tap inside the list is the list's, whether or not it lands on a row.
bool ScrollList::handleTap(const TapEvent& e) {
    Affine inverse;
    if (!contentTransform().invert(inverse)) return false;
    Point local = inverse.apply({e.x, e.y});
    if (local.x < 0 || local.y < 0 || local.x > layout_.width || local.y > layout_.height) return false;
    if (!tapArmed_) return true;
    tapArmed_ = false;
    int index = static_cast<int>(std::floor((local.y + offset_) / layout_.rowHeight));
    if (index >= 0 && index < count_ && shownFraction(index) > 0.5f) activate(index);
    return true;
}

bool ScrollList::handleKey(const KeyEvent& e) {
    if (!e.down || count_ == 0 || !takesInput(rt_, *this)) return false;
    if (e.name == "up" || e.name == "down") {
        stopMomentum();
        // The first arrow press only reveals the highlight, on the selected row or else near the
        // top: at offset 50 with 40-point rows, ceil(1.25 - 0.5) picks row 1.
        if (!highlightShown_ || !selected_) {
            highlightShown_ = true;
            if (!selected_) {
                int first = static_cast<int>(std::ceil(offset_ / layout_.rowHeight - 0.5f));
                selected_ = std::clamp(first, 0, count_ - 1);
            }
        } else {
            selected_ = std::clamp(*selected_ + (e.name == "down" ? 1 : -1), 0, count_ - 1);
        }
        keepInView(*selected_);
        return true;
    }
    if (e.name == "enter" && highlightShown_ && selected_) {
        activate(*selected_);
        return true;
    }
    return false;
}

bool ScrollList::handleWheel(float steps) {
    // std::clamp lets NaN through, so one such step would spoil the offset for good.
    if (!takesInput(rt_, *this) || !std::isfinite(steps)) return false;
    stopMomentum();
    setOffset(offset_ - steps * layout_.rowHeight);
    return true;
}

// Keeps the speed of the last moments of the drag and lets it run down.
void ScrollList::startMomentum() {
    if (samples_.size() < 2) return;
    double elapsed = samples_.back().ms - samples_.front().ms;
    if (elapsed <= 0) return;
    // Converts points per millisecond to points per tick: 60 points in 100 ms is 20 per tick at 30
    // ticks a second. Positive means the finger moved down, which lowers the offset.
    velocity_ = static_cast<float>((samples_.back().y - samples_.front().y) / elapsed * 1000.0 / kTicksPerSecond);
    if (std::fabs(velocity_) < kStopSpeed) return;
    momentum_ = rt_.onFrame(
        [this] {
            setOffset(offset_ - velocity_);
            velocity_ *= kFriction;
            if (std::fabs(velocity_) < kStopSpeed || offset_ <= 0 || offset_ >= maxOffset()) stopMomentum();
        },
        this);
}

void ScrollList::stopMomentum() {
    // Listener ids start at 1, so 0 stands for no momentum.
    if (momentum_) rt_.removeListener(momentum_);
    momentum_ = 0;
    velocity_ = 0;
}

}  // namespace engine
