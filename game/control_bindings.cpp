/*
 * Keeps a list of key names and a list of pad button names for each control, and turns them to and
 * from the comma-separated text of the storage box. Parsing drops words the engine does not know.
 * The lists and the tables of settings are both indexed by the Control value. bind changes a
 * single binding and moves names between controls, so that the control losing a key is not left
 * without one.
 */
#include "game/control_bindings.h"

#include <algorithm>

#include "game/stored_settings.h"
#include "game/text_functions.h"

namespace game {

namespace {

// The comma key cannot stand in a list separated by commas.
constexpr std::string_view kCommaWord = "Comma";

std::string storedName(const std::string& key) { return key == "," ? std::string(kCommaWord) : key; }

// The known names of a stored list, each once, in their order; unknown ones are dropped.
std::vector<std::string> parseList(const std::string& text, bool pad) {
    std::vector<std::string> names;
    for (std::string word : splitit(text, ',')) {
        engine::KeyEvent event;
        // The engine fills `event` for a name it knows. The list keeps event.key, not the word as
        // stored, so words that give the same key count once.
        bool known = pad ? engine::padEvent(word, true, event)
                         : engine::keyboardEvent(word == kCommaWord ? "," : word, true, false, event);
        if (known && std::find(names.begin(), names.end(), event.key) == names.end()) names.push_back(event.key);
    }
    return names;
}

std::string joinList(const std::vector<std::string>& names, bool pad) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : ",") + (pad ? name : storedName(name));
    return out;
}

std::vector<std::string> firstRunList(const Setting& setting, bool pad) {
    // The setting must have a first-run value, and that value must be text.
    return parseList(std::get<std::string>(*setting.firstRun), pad);
}

}  // namespace

std::string_view controlLabel(Control control) {
    switch (control) {
        case Control::Accelerate: return "Accelerate";
        case Control::Brake: return "Brake";
        case Control::SteerLeft: return "Steer left";
        case Control::SteerRight: return "Steer right";
        case Control::Pause: return "Pause";
        case Control::Back: return "Back";
    }
    return "";
}

bool isDriving(Control control) { return control != Control::Pause && control != Control::Back; }

// One known name is enough: unknown words beside it do not spoil the list, since reading drops
// them.
bool isKeyList(std::string_view text) { return !parseList(std::string(text), false).empty(); }
bool isPadList(std::string_view text) { return !parseList(std::string(text), true).empty(); }

const Setting& keysSetting(Control control) {
    using namespace settings;
    // The entries stand in the order of the Control enum, whose value is the index. A control
    // added to the enum and to kAllControls needs its entry here and in buttonsSetting, as a short
    // table would end in null pointers.
    static const std::array<const Setting*, kAllControls.size()> table = {
        &KeysAccelerate, &KeysBrake, &KeysSteerLeft, &KeysSteerRight, &KeysPause, &KeysBack};
    return *table[static_cast<size_t>(control)];
}

const Setting& buttonsSetting(Control control) {
    using namespace settings;
    static const std::array<const Setting*, kAllControls.size()> table = {
        &PadAccelerate, &PadBrake, &PadSteerLeft, &PadSteerRight, &PadPause, &PadBack};
    return *table[static_cast<size_t>(control)];
}

ControlBindings::ControlBindings() {
    for (Control c : kAllControls) {
        keys_[index(c)] = firstRunList(keysSetting(c), false);
        buttons_[index(c)] = firstRunList(buttonsSetting(c), true);
    }
}

ControlBindings ControlBindings::read(const engine::StorageBox& box) {
    ControlBindings b;
    for (Control c : kAllControls) {
        b.keys_[index(c)] = parseList(textSetting(box, keysSetting(c)), false);
        b.buttons_[index(c)] = parseList(textSetting(box, buttonsSetting(c)), true);
    }
    return b;
}

void ControlBindings::store(engine::StorageBox& box) const {
    for (Control c : kAllControls) {
        // Qualified because the member function store hides the free one inside the class.
        game::store(box, keysSetting(c), joinList(keys(c), false));
        game::store(box, buttonsSetting(c), joinList(buttons(c), true));
    }
}

bool ControlBindings::binds(Control control, const engine::KeyEvent& event) const {
    if (event.key.empty()) return false;
    // The event's origin picks the list, so a key and a button of the same name are kept apart.
    const auto& list = event.fromGamepad ? buttons(control) : keys(control);
    return std::find(list.begin(), list.end(), event.key) != list.end();
}

void ControlBindings::bind(Control control, const std::string& key, bool fromGamepad) {
    auto& lists = fromGamepad ? buttons_ : keys_;
    // Copied before any list changes, since the control that loses `key` may be given these names.
    std::vector<std::string> had = lists[index(control)];
    std::vector<std::string> hadWithout = had;
    std::erase(hadWithout, key);
    for (Control other : kAllControls) {
        // Pause and Back are passed over only for each other; a driving control clashes with all
        // five others.
        if (other == control || (!isDriving(other) && !isDriving(control))) continue;
        auto& theirs = lists[index(other)];
        if (std::find(theirs.begin(), theirs.end(), key) == theirs.end()) continue;
        std::erase(theirs, key);
        // Example: Accelerate has {Up, W} and Brake {Down}. Binding Down to Accelerate empties
        // Brake, which takes {Up, W}, and Accelerate ends as {Down}. Had Brake held a second key,
        // it would just lose Down.
        if (theirs.empty()) theirs = hadWithout.empty() ? std::vector<std::string>{key} : hadWithout;
        if (theirs == std::vector<std::string>{key}) return;  // `control` had only this key: nothing changes
    }
    lists[index(control)] = {key};
}

std::string ControlBindings::keysText(Control control) const {
    std::string out;
    // Names go in as they are: the comma key shows as a comma here, while joinList stores a word
    // for it.
    for (const std::string& key : keys(control)) out += (out.empty() ? "" : " / ") + key;
    return out;
}

std::string ControlBindings::buttonsText(Control control, engine::PadKind kind) const {
    std::string out;
    for (const std::string& button : buttons(control))
        out += (out.empty() ? "" : " / ") + engine::padButtonLabel(button, kind);
    return out;
}

}  // namespace game
