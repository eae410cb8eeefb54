/*
 * Turns the control bindings into one help line for the keyboard and one for the gamepad, and puts
 * both on screen. keyboardHelp and gamepadHelp supply the names, helpLine gives them the same
 * sentence, and padSteering shortens the steering part where it can. addControlsHelp builds the
 * text once and then leaves a frame listener that rebuilds it when the kind of pad changes.
 */
#include "game/controls_help.h"

#include <functional>
#include <map>

namespace game {

namespace {

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : "/") + name;
    return out;
}

template <class Label>
std::vector<std::string> labelled(const std::vector<std::string>& names, const Label& label) {
    std::vector<std::string> out;
    for (const std::string& name : names) out.push_back(label(name));
    return out;
}

// "Stick/D-pad" when every left button has its right-hand twin in the same place, as by default.
std::string padSteering(const ControlBindings& bindings, engine::PadKind kind) {
    static const std::map<std::string, std::pair<std::string, std::string>> twins = {
        {"stickleft", {"stickright", "Stick"}}, {"dpleft", {"dpright", "D-pad"}}};
    const auto& left = bindings.buttons(Control::SteerLeft);
    const auto& right = bindings.buttons(Control::SteerRight);
    std::vector<std::string> both;
    // Lists of different lengths never enter the loop, and the first button without its twin at
    // the same index ends it. Left stickleft, dpleft with right dpright, stickright therefore
    // stops at once.
    for (size_t i = 0; i < left.size() && left.size() == right.size(); ++i) {
        auto twin = twins.find(left[i]);
        if (twin == twins.end() || twin->second.first != right[i]) break;
        both.push_back(twin->second.second);
    }
    // A full set of pairs gives the short form; otherwise both sides are spelled out, left buttons
    // first, then a comma and the right ones.
    if (both.size() == left.size()) return joined(both);
    auto label = [kind](const std::string& b) { return engine::padButtonLabel(b, kind); };
    return joined(labelled(left, label)) + ", " + joined(labelled(right, label));
}

std::string helpLine(const std::string& device, const std::string& steer,
                     const std::function<std::string(Control)>& describe) {
    return device + ": steer " + steer + " · hold " + describe(Control::Accelerate) + " to accelerate · brake " +
           describe(Control::Brake) + " · pause " + describe(Control::Pause);
}

}  // namespace

std::string keyboardHelp(const ControlBindings& bindings) {
    auto keys = [&](Control c) { return joined(bindings.keys(c)); };
    return helpLine("Keys", keys(Control::SteerLeft) + ", " + keys(Control::SteerRight), keys);
}

std::string gamepadHelp(const ControlBindings& bindings, engine::PadKind kind) {
    auto label = [kind](const std::string& b) { return engine::padButtonLabel(b, kind); };
    return helpLine("Pad", padSteering(bindings, kind),
                    [&](Control c) { return joined(labelled(bindings.buttons(c), label)); });
}

std::shared_ptr<engine::Text> addControlsHelp(engine::Runtime& rt, engine::Owner owner, engine::Group& parent,
                                              const ControlBindings& bindings, float x, float y, float width,
                                              engine::TextAlign align) {
    // Holds the bindings by reference, and the frame listener below keeps a copy of this lambda,
    // so the bindings must outlive `owner`'s listener.
    auto helpFor = [&bindings](engine::PadKind kind) { return keyboardHelp(bindings) + "\n" + gamepadHelp(bindings, kind); };
    auto text = parent.make<engine::Text>(helpFor(rt.padKind()), 9, engine::Color{0.85f, 0.88f, 0.93f, 1});
    text->setWrapWidth(width, align);
    if (align == engine::TextAlign::Left) text->anchorX = 0;
    text->x = x;
    text->y = y;
    text->name = "controls help";
    // The weak pointer lets the text go with its parent instead of being kept alive by the
    // listener. The lambda is mutable because it remembers the kind last shown.
    rt.onFrame([&rt, helpFor, shown = std::weak_ptr<engine::Text>(text), kind = rt.padKind()]() mutable {
        auto help = shown.lock();
        if (!help || rt.padKind() == kind) return;
        kind = rt.padKind();
        help->setText(helpFor(kind));
    }, owner);
    return text;
}

}  // namespace game
