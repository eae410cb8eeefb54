/*
 * Checks how key and button bindings are read from storage, written back and changed. Reading
 * cleans up a stored list and falls back to the control's defaults when nothing usable is left.
 * Binding replaces a control's keys and may take the key from other controls, which must still end
 * up with at least one.
 */
#include "game/control_bindings.h"

#include <gtest/gtest.h>

#include "../app/temp_dir.h"

namespace {

using game::Control;

}  // namespace

TEST(ControlBindings, StoredListsKeepTheirKnownNamesOnceAndUnreadableOnesReadAsTheirDefaults) {
    struct Case {
        engine::BoxValue stored;
        std::vector<std::string> keys;
    };
    // Names match in any case, and blanks, unknown names and repeats are dropped. The comma key is
    // stored by name because a comma separates the entries. A number instead of text gives the
    // defaults.
    for (const Case& c : {Case{std::string("I"), {"I"}}, {std::string("up,,Bogus,w,Up"), {"Up", "W"}},
                          {std::string("Comma,Left Shift"), {",", "Left Shift"}}, {std::string("Bogus"), {"Up", "W"}},
                          {std::string(""), {"Up", "W"}}, {3.0, {"Up", "W"}}}) {
        // A new directory for each case keeps stored values apart. Declared before the box, it is
        // destroyed after it.
        TempDir dir;
        auto box = engine::StorageBox::open(dir.path() / "scores.db");
        box->store("KeysAccelerate", c.stored);
        box->store("PadBrake", std::string("nosuchbutton"));
        auto bindings = game::ControlBindings::read(*box);
        EXPECT_EQ(bindings.keys(Control::Accelerate), c.keys);
        EXPECT_EQ(bindings.buttons(Control::Brake), (std::vector<std::string>{"lefttrigger", "x"}));
        bindings.store(*box);
        EXPECT_EQ(game::ControlBindings::read(*box), bindings) << "what is stored reads back the same";
    }
}

TEST(ControlBindings, BindingNeverLeavesAControlWithoutAKey) {
    struct Case {
        const char* what;
        Control control;
        const char* key;
        std::vector<std::string> accelerate, brake;
    };
    for (const Case& c : {Case{"a new key", Control::Accelerate, "I", {"I"}, {"Down", "S", "Space"}},
                          {"one of another control's", Control::Accelerate, "Space", {"Space"}, {"Down", "S"}},
                          {"its own", Control::Brake, "S", {"Up", "W"}, {"S"}}}) {
        game::ControlBindings bindings;
        bindings.bind(c.control, c.key, false);
        EXPECT_EQ(bindings.keys(Control::Accelerate), c.accelerate) << c.what;
        EXPECT_EQ(bindings.keys(Control::Brake), c.brake) << c.what;
    }
    // Pause and back may share a key; a driving control takes it from both.
    game::ControlBindings bindings;
    bindings.bind(Control::Back, "P", false);
    EXPECT_EQ(bindings.keys(Control::Pause), (std::vector<std::string>{"Escape", "P"}));
    EXPECT_EQ(bindings.keys(Control::Back), (std::vector<std::string>{"P"}));
    bindings.bind(Control::Brake, "Escape", false);
    EXPECT_EQ(bindings.keys(Control::Pause), (std::vector<std::string>{"P"}));
    bindings.bind(Control::Accelerate, "P", false);
    // P was the last key of both Pause and Back, so each gets the keys Accelerate had before, Up
    // and W.
    EXPECT_EQ(bindings.keys(Control::Pause), (std::vector<std::string>{"Up", "W"}));
    EXPECT_EQ(bindings.keys(Control::Back), (std::vector<std::string>{"Up", "W"}));
}
