/*
 * Shows modal alerts one at a time through a single host object that is created in the overlay
 * layer on first use and found again by its type. A request joins a queue; presentNext takes the
 * oldest, builds its widgets and registers the key and text listeners. A tap or a key ends in
 * finish, which tears all of that down before it reports the choice and lets the next request
 * appear. The free functions at the end only look up the host and ask it what is shown.
 */
#include "engine/alert.h"

#include <algorithm>
#include <deque>
#include <memory>


namespace engine {

namespace {

constexpr float kPanelWidth = 300;
constexpr float kPadding = 16;
constexpr float kInnerWidth = kPanelWidth - 2 * kPadding;
constexpr float kButtonWidth = 120;
constexpr float kButtonHeight = 30;
constexpr float kButtonGap = 12;
constexpr Color kDim{0, 0, 0, 0.55f};
constexpr Color kPanelFill{0.09f, 0.10f, 0.13f, 0.95f};
constexpr Color kPanelEdge{1, 1, 1, 0.18f};
constexpr Color kShadow{0, 0, 0, 0.35f};
constexpr Color kMessageColor{0.86f, 0.88f, 0.92f, 1};
constexpr Color kButtonFill{0.22f, 0.25f, 0.31f, 1};
constexpr Color kButtonEdge{1, 1, 1, 0.15f};
constexpr Color kFocusedFill{0.18f, 0.48f, 0.88f, 1};
constexpr Color kWhite{1, 1, 1, 1};

struct AlertRequest {
    std::string title, message;
    std::vector<std::string> buttons;
    std::function<void(int)> onDone;
};

// Lives in the overlay layer for the life of the runtime and shows the queued alerts one by one.
// Its listeners exist only while an alert is shown, so they are always the newest.
class AlertHost : public Group {
public:
    // The busy indicator looks for this exact name to keep alerts above itself, so the two strings
    // must change together.
    static constexpr const char* kName = "alerts";

    explicit AlertHost(Runtime& rt) : rt_(rt) {
        name = kName;
        isVisible = false;
    }
    // The listeners capture a bare this, so they have to be gone before the host is.
    ~AlertHost() override { rt_.releaseOwner(this); }

    // The default button keeps the list from being empty, which the width division in build, the
    // clamp in setFocus and the modulo in handleKey rely on. While another alert is up or its
    // callback is running, the request only waits in the queue.
    void request(AlertRequest alert) {
        if (alert.buttons.empty()) alert.buttons.push_back("OK");
        queue_.push_back(std::move(alert));
        if (!current_ && !closing_) presentNext();
    }

    const AlertRequest* current() const { return current_ ? &*current_ : nullptr; }

    std::optional<Point> buttonCentre(int index) const {
        if (!current_ || index < 1 || index > static_cast<int>(buttons_.size())) return std::nullopt;
        return buttons_[static_cast<size_t>(index - 1)]->toContent({0, 0});
    }

private:
    // The request moves into current_ before build runs, and its listeners are registered afresh
    // for each alert, which puts them ahead of those the screens added meanwhile.
    void presentNext() {
        if (queue_.empty()) return;
        current_ = std::move(queue_.front());
        queue_.pop_front();
        build(*current_);
        isVisible = true;
        if (parent()) parent()->toFront(this);
        rt_.onKey([this](const KeyEvent& e) { return handleKey(e); }, this);
        rt_.onText([](const std::string&) { return true; }, this);
        rt_.trace("alert " + current_->title);
    }

    // Lays the panel out around its own centre. The shadow and background are made first so that
    // they lie behind the texts, but their height can only be set once the wrapped texts have been
    // measured.
    void build(const AlertRequest& alert) {
        auto swallow = [](auto&) { return true; };
        auto dim = make<Rect>(kContentWidth, kContentHeight, kDim);
        dim->anchorX = dim->anchorY = 0;
        dim->onTouch = swallow;
        dim->onTap = swallow;

        auto panel = make<Group>();
        panel->x = kContentWidth / 2;
        panel->y = kContentHeight / 2;
        auto shadow = panel->make<Rect>(kPanelWidth, 0, kShadow);
        auto background = panel->make<Rect>(kPanelWidth, 0, kPanelFill);
        background->stroke = kPanelEdge;
        background->strokeWidth = 1;

        auto title = panel->make<Text>(alert.title, 16, kWhite, true);
        title->setWrapWidth(kInnerWidth, TextAlign::Center);
        auto message = panel->make<Text>(alert.message, 13, kMessageColor);
        message->setWrapWidth(kInnerWidth, TextAlign::Center);
        title->anchorY = message->anchorY = 0;

        float messageHeight = alert.message.empty() ? 0 : message->height() + 8;
        // With a title 20 high and a message 40 high this is 16 + 20 + 8 + 48 + 10 + 30 + 16 =
        // 148, so top is -74, the title starts at -58, the message at -30 and the buttons are
        // centred on 43.
        float height = kPadding + title->height() + 8 + messageHeight + 10 + kButtonHeight + kPadding;
        float top = -height / 2;
        background->h = shadow->h = height;
        shadow->x = 3;
        shadow->y = 4;
        title->y = top + kPadding;
        message->y = title->y + title->height() + 8;

        auto count = static_cast<float>(alert.buttons.size());
        // Buttons shrink only when they would not fit the inner width of 268. Two could be 128
        // wide and stay at 120, with centres at -66 and 66; three get about 81 each.
        float width = std::min(kButtonWidth, (kInnerWidth - kButtonGap * (count - 1)) / count);
        float left = -(width * count + kButtonGap * (count - 1)) / 2 + width / 2;
        float y = height / 2 - kPadding - kButtonHeight / 2;
        for (size_t i = 0; i < alert.buttons.size(); ++i) {
            auto button = panel->make<Rect>(width, kButtonHeight, kButtonFill);
            button->x = left + static_cast<float>(i) * (width + kButtonGap);
            button->y = y;
            button->name = "alert button " + std::to_string(i + 1);
            button->onTouch = swallow;
            button->onTap = [this, i](const TapEvent&) {
                finish(static_cast<int>(i) + 1);
                return true;
            };
            auto label = panel->make<Text>(alert.buttons[i], 14, kWhite, true);
            label->x = button->x;
            label->y = button->y;
            buttons_.push_back(button);
        }
        setFocus(0);
    }

    void setFocus(int index) {
        // The arrow keys stop at the first and last button because of this clamp, whereas tab
        // wraps round through its modulo.
        focus_ = std::clamp(index, 0, static_cast<int>(buttons_.size()) - 1);
        for (size_t i = 0; i < buttons_.size(); ++i) {
            bool focused = static_cast<int>(i) == focus_;
            buttons_[i]->fill = focused ? kFocusedFill : kButtonFill;
            buttons_[i]->stroke = focused ? kWhite : kButtonEdge;
            buttons_[i]->strokeWidth = focused ? 1.5f : 1;
        }
    }

    // Every key but the volume keys is the alert's while it is shown; only presses act.
    bool handleKey(const KeyEvent& e) {
        if (e.name == "volumeUp" || e.name == "volumeDown") return false;
        // Releases and repeats are swallowed without acting, so a key held down from the screen
        // before cannot answer the alert by repeating. The arrows may repeat, as they only move
        // the focus.
        if (!e.down || (e.repeat && e.name != "left" && e.name != "right")) return true;
        int count = static_cast<int>(buttons_.size());
        if (e.name == "back") finish(0);
        else if (e.name == "left") setFocus(focus_ - 1);
        else if (e.name == "right") setFocus(focus_ + 1);
        else if (e.name == "tab") setFocus((focus_ + 1) % count);
        else if (e.name == "enter" || e.name == "space") finish(focus_ + 1);
        return true;
    }

    // Closes the shown alert, then reports the choice. An alert asked for by onDone queues behind
    // the ones already waiting, which keeps them in the order they were asked for.
    void finish(int index) {
        if (!current_) return;
        // The callback may run any code, even code that takes the host out of its layer, so this
        // reference keeps the host alive until the last line.
        auto keepAlive = shared_from_this();
        // Has to be moved out before the reset, which destroys the request that holds it.
        auto onDone = std::move(current_->onDone);
        current_.reset();
        buttons_.clear();
        clear();
        isVisible = false;
        rt_.releaseOwner(this);
        // With the alert already gone, current_ alone would let a request made inside onDone
        // present at once, in the middle of the callback. If A is shown, B waits and A's callback
        // asks for C, then B appears after the callback returns and C after B.
        closing_ = true;
        if (onDone) onDone(index);
        closing_ = false;
        if (!current_) presentNext();
    }

    Runtime& rt_;
    std::deque<AlertRequest> queue_;
    std::optional<AlertRequest> current_;
    std::vector<std::shared_ptr<Rect>> buttons_;
    int focus_ = 0;
    bool closing_ = false;
};

// Null until the first alert has been asked for. The layer owns the host, so callers use the
// pointer at once and do not keep it.
AlertHost* findHost(Runtime& rt) {
    for (auto& child : rt.overlayLayer().children())
        if (auto* host = dynamic_cast<AlertHost*>(child.get())) return host;
    return nullptr;
}

}  // namespace

void showAlert(Runtime& rt, std::string title, std::string message, std::vector<std::string> buttons,
               std::function<void(int)> onDone) {
    AlertHost* host = findHost(rt);
    if (!host) host = rt.overlayLayer().make<AlertHost>(rt).get();
    host->request({std::move(title), std::move(message), std::move(buttons), std::move(onDone)});
}

bool alertShown(Runtime& rt) {
    AlertHost* host = findHost(rt);
    // A host that exists but shows nothing counts as no alert. This is already false while an
    // onDone callback runs, unlike during the tap that led to it.
    return host && host->current();
}

std::optional<std::string> shownAlertTitle(Runtime& rt) {
    AlertHost* host = findHost(rt);
    if (!host || !host->current()) return std::nullopt;
    return host->current()->title;
}

std::optional<std::string> shownAlertMessage(Runtime& rt) {
    AlertHost* host = findHost(rt);
    if (!host || !host->current()) return std::nullopt;
    return host->current()->message;
}

std::optional<Point> alertButtonCentre(Runtime& rt, int index) {
    AlertHost* host = findHost(rt);
    return host ? host->buttonCentre(index) : std::nullopt;
}

}  // namespace engine
