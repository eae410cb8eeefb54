/*
 * Blocks the screen with a dim and a turning spinner while something is in progress. setBusy
 * creates one host in the overlay layer the first time it is needed and from then on only shows or
 * hides it. While visible, the host owns a frame, a key and a text listener, all released together
 * on hiding. takesInput combines this state with that of the alerts to tell a widget whether it
 * may react.
 */
#include "engine/busy_indicator.h"

#include <array>
#include <memory>

#include "engine/alert.h"

namespace engine {

namespace {

constexpr int kSegments = 12;
constexpr int kTicksPerSegment = 2;  // one turn in 0.8 s
constexpr float kRadius = 13;
constexpr Color kDim{0, 0, 0, 0.4f};
constexpr Color kPanelFill{0.09f, 0.10f, 0.13f, 0.9f};
constexpr Color kPanelEdge{1, 1, 1, 0.18f};

// Lives in the overlay layer once first used; shown and hidden, never rebuilt.
class BusyHost : public Group {
public:
    explicit BusyHost(Runtime& rt) : rt_(rt) {
        name = "busy";
        isVisible = false;
        auto swallow = [](auto&) { return true; };
        auto dim = make<Rect>(kContentWidth, kContentHeight, kDim);
        dim->anchorX = dim->anchorY = 0;
        dim->onTouch = swallow;
        dim->onTap = swallow;
        auto panel = make<Rect>(64, 64, kPanelFill);
        panel->x = kContentWidth / 2;
        panel->y = kContentHeight / 2;
        panel->stroke = kPanelEdge;
        panel->strokeWidth = 1;
        auto spinner = make<Group>();
        spinner->x = panel->x;
        spinner->y = panel->y;
        for (int i = 0; i < kSegments; ++i) {
            // Segment 0 sits at the top and segment 3 a quarter turn on. Each is also rotated by
            // its own angle, so that it points away from the centre.
            float degrees = 360.0f * static_cast<float>(i) / kSegments;
            auto place = Affine::place(0, 0, degrees, 1, 1).apply({0, -kRadius});
            auto segment = spinner->make<Rect>(3.5f, 9, Color{1, 1, 1, 1});
            segment->x = place.x;
            segment->y = place.y;
            segment->rotation = degrees;
            segments_[static_cast<size_t>(i)] = segment;
        }
    }
    ~BusyHost() override { rt_.releaseOwner(this); }

    void show() {
        if (auto* layer = parent()) {  // on top of the overlays, below an alert
            layer->toFront(this);
            for (auto& child : layer->children())
                if (child->name == "alerts") {
                    layer->toFront(child.get());
                    // Moving a child reorders the list being walked, so the loop must not go on
                    // after it.
                    break;
                }
        }
        // Comes after the raising, so a repeated call still brings the spinner forward but does
        // not register the listeners twice.
        if (isVisible) return;
        isVisible = true;
        turn();
        rt_.onFrame([this] { turn(); }, this);
        rt_.onKey([this](const KeyEvent& e) { return takesKey(e); }, this);
        rt_.onText([](const std::string&) { return true; }, this);
        rt_.trace("busy on");
    }

    void hide() {
        if (!isVisible) return;
        isVisible = false;
        rt_.releaseOwner(this);
        rt_.trace("busy off");
    }

private:
    // The bright segment walks clockwise; the ones behind it fade out.
    void turn() {
        auto lead = static_cast<int>((rt_.clock.tick() / kTicksPerSegment) % kSegments);
        for (int i = 0; i < kSegments; ++i) {
            // Adding kSegments keeps the remainder from going negative. At tick 50 the lead is 1:
            // segment 1 has alpha 1, segment 0 is one behind with 0.935, and segment 2 is eleven
            // behind with 0.285.
            int behind = (lead - i + kSegments) % kSegments;
            segments_[static_cast<size_t>(i)]->alpha = 1.0f - 0.065f * static_cast<float>(behind);
        }
    }

    bool takesKey(const KeyEvent& e) {
        // An alert lies above the spinner and has to get its keys even if these listeners are
        // newer. Otherwise back, menu and the volume keys pass through, and the rest are
        // swallowed.
        if (alertShown(rt_)) return false;
        return e.name != "back" && e.name != "menu" && e.name != "volumeUp" && e.name != "volumeDown";
    }

    Runtime& rt_;
    std::array<std::shared_ptr<Rect>, kSegments> segments_;
};

BusyHost* findHost(Runtime& rt) {
    for (auto& child : rt.overlayLayer().children())
        if (auto* host = dynamic_cast<BusyHost*>(child.get())) return host;
    return nullptr;
}

// A widget whose scene has been detached ends at some other root, and so does one in the overlay
// layer if that layer is not under the stage.
bool onStage(Runtime& rt, const DisplayObject& object) {
    const DisplayObject* top = &object;
    while (top->parent()) top = top->parent();
    return top == &rt.stage();
}

}  // namespace

// Calls are not counted: one false hides the spinner however many times true was given. Hiding
// before the first use creates nothing.
void setBusy(Runtime& rt, bool busy) {
    BusyHost* host = findHost(rt);
    if (!host && !busy) return;
    if (!host) host = rt.overlayLayer().make<BusyHost>(rt).get();
    if (busy) host->show();
    else host->hide();
}

bool busyShown(Runtime& rt) {
    BusyHost* host = findHost(rt);
    return host && host->isVisible;
}

bool takesInput(Runtime& rt, const DisplayObject& widget) {
    // The widget must be on the stage and visible, with neither an alert nor the spinner in front
    // of it.
    return onStage(rt, widget) && widget.shownOnScreen() && !alertShown(rt) && !busyShown(rt);
}

}  // namespace engine
