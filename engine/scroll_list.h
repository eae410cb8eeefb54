#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "engine/display.h"
#include "engine/runtime.h"

namespace engine {

struct ScrollListLayout {
    float left = 0, top = 0;  // the list's rect in its parent's coordinates
    float width = kContentWidth, height = kContentHeight;
    float rowHeight = 40;
    Color background{0.12f, 0.12f, 0.14f, 1};
};

// A vertically scrolling list of rows of one height, like a table view. Rows are built on demand
// by the builder, into a group whose (0, 0) is the row's top-left corner (the row is `width` by
// `rowHeight`). The display tree does not clip, so a row is shown only while more than half of it
// lies inside the list's rect, fading out as it crosses an edge.
// Dragging on the list scrolls it (with momentum, on the virtual clock), clamped at both ends;
// the mouse wheel scrolls it; a tap on a row that was not a drag calls onRowTap. Up and down
// move a highlighted row and keep it in view, enter activates it; the highlight shows only after
// the first arrow press. Keys and the wheel are ignored while an alert or the busy indicator is up
// or the list is not shown. Its listeners are registered when it is made (newest first wins: a
// focus ring made after it gets the arrows first). It must not outlive its runtime.
class ScrollList : public Group {
public:
    using RowBuilder = std::function<void(Group& row, int index)>;

    ScrollList(Runtime& rt, ScrollListLayout layout, RowBuilder buildRow);
    ~ScrollList() override;

    // Drops every row and shows `count` rows, rebuilt as they come into view; keeps the scroll
    // position (clamped) and the selection while it still exists.
    void reload(int count);
    // Scrolls so that the row is at the top, or as near as the end of the list allows.
    void scrollTo(int index);

    int count() const { return count_; }
    float scrollOffset() const { return offset_; }  // how far the content is scrolled up, in points
    std::optional<int> selected() const { return selected_; }

    std::function<void(int index)> onRowTap;

private:
    struct Sample {
        double ms;
        float y;
    };
    bool handleTouch(const TouchEvent& event);
    bool handleTap(const TapEvent& event);
    bool handleKey(const KeyEvent& event);
    bool handleWheel(float steps);
    void setOffset(float offset);
    float maxOffset() const;
    float shownFraction(int index) const;
    void updateRows();
    void keepInView(int index);
    void activate(int index);
    void startMomentum();
    void stopMomentum();

    Runtime& rt_;
    ScrollListLayout layout_;
    RowBuilder buildRow_;
    std::shared_ptr<Group> content_;
    std::shared_ptr<Rect> highlight_;
    std::map<int, std::shared_ptr<Group>> rows_;
    int count_ = 0;
    float offset_ = 0;
    std::optional<int> selected_;
    bool highlightShown_ = false;

    std::optional<int> dragTouch_;
    float dragFromOffset_ = 0;
    bool dragging_ = false;
    bool tapArmed_ = false;
    std::deque<Sample> samples_;
    float velocity_ = 0;  // points per tick
    ListenerId momentum_ = 0;
};

}  // namespace engine
