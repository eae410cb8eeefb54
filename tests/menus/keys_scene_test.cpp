// The keys screen: choosing a control, pressing its new key or pad button, Escape, defaults; and the
// help texts that show what is bound.

#include <gtest/gtest.h>

#include "game/controls_help.h"
#include "game/stored_settings.h"
#include "menu_fixture.h"

namespace {

// An unknown name makes `keyboardEvent` return false, which fails the test here. This has to be an
// EXPECT: gtest's ASSERT returns without a value, which a function that must return an event
// cannot do.
engine::KeyEvent keyboardKey(const std::string& name, bool down = true) {
    engine::KeyEvent event;
    EXPECT_TRUE(engine::keyboardEvent(name, down, false, event)) << name;
    return event;
}

engine::KeyEvent padButton(const std::string& name, bool down = true) {
    engine::KeyEvent event;
    EXPECT_TRUE(engine::padEvent(name, down, event)) << name;
    return event;
}

class KeysScreen : public MenuFixture {
protected:
    // The row of a control: its label's text, then tap the row under it.
    void chooseRow(const std::string& label) {
        // Takes the first text that equals the label exactly and taps at its own `y`, without
        // `toContent`, so this holds only while the label's group is not displaced vertically.
        for (auto& text : texts())
            if (text->text() == label) {
                rt->tap(240, text->y);
                return;
            }
        FAIL() << "no row " << label;
    }
    // A full stroke: the release is a copy of the press with only `down` changed, so both name the
    // same key or button.
    void press(const engine::KeyEvent& event) {
        rt->key(event);
        engine::KeyEvent up = event;
        up.down = false;
        rt->key(up);
    }
    // Hides the fixture's `stored(key)`, which reads numbers. This one reads a binding as text,
    // with several names joined by commas, such as "Down,S,Space".
    std::string stored(const game::Setting& setting) { return game::textSetting(*scores, setting); }
};

}  // namespace

TEST_F(KeysScreen, TheNextKeyOrButtonBecomesTheControlsOwnAndIsStoredAtOnce) {
    open("keys");
    chooseRow("Accelerate");
    press(keyboardKey("I"));
    // The new key replaces the whole list: "Up,W" becomes "I", not "Up,W,I".
    EXPECT_EQ(stored(game::settings::KeysAccelerate), "I");
    EXPECT_EQ(game->bindings.keys(game::Control::Accelerate), std::vector<std::string>{"I"});
    EXPECT_TRUE(showsText("I"));

    chooseRow("Brake");
    press(padButton("y"));
    EXPECT_EQ(stored(game::settings::PadBrake), "y");
    EXPECT_EQ(stored(game::settings::KeysBrake), "Down,S,Space") << "a button leaves the keys alone";

    // A key another control has moves; a control left without any takes the keys the chosen one had.
    chooseRow("Steer right");
    // Steer left had "Left,A" and still has a key after losing A, so nothing is given back to it.
    press(keyboardKey("A"));
    EXPECT_EQ(stored(game::settings::KeysSteerRight), "A");
    EXPECT_EQ(stored(game::settings::KeysSteerLeft), "Left");
    chooseRow("Brake");
    press(keyboardKey("I"));
    EXPECT_EQ(stored(game::settings::KeysBrake), "I");
    EXPECT_EQ(stored(game::settings::KeysAccelerate), "Down,S,Space");
    EXPECT_FALSE(scores->has_unsaved_changes());
}

TEST_F(KeysScreen, EscapeKeepsTheControlWhileWaitingAndOtherwiseLeaves) {
    standIn({"butconfig"});
    open("keys");
    chooseRow("Pause");
    press(keyboardKey("Escape"));
    EXPECT_EQ(scenes->currentName(), "keys");
    // Escape is itself one of Pause's keys. Had it been taken as the new key, the list would have
    // shrunk to "Escape".
    EXPECT_EQ(stored(game::settings::KeysPause), "Escape,P");
    chooseRow("Pause");
    press(padButton("back"));
    EXPECT_EQ(stored(game::settings::PadPause), "start") << "the pad's Back button keeps it too";
    // The pad's Back button has ended the wait, so no control is chosen and this Escape leaves the
    // screen.
    press(keyboardKey("Escape"));
    EXPECT_EQ(scenes->currentName(), "butconfig");
}

TEST_F(KeysScreen, EscapeLeavesEvenWhenBackHasOtherKeys) {
    standIn({"butconfig"});
    open("keys");
    chooseRow("Back");
    press(keyboardKey("Q"));
    // Without this new binding the last check would prove nothing, as Escape might still work
    // through Back's own keys.
    ASSERT_EQ(stored(game::settings::KeysBack), "Q");
    press(keyboardKey("Escape"));
    EXPECT_EQ(scenes->currentName(), "butconfig");
}

TEST_F(KeysScreen, DefaultsBringBackTheFirstRunBindings) {
    open("keys");
    chooseRow("Accelerate");
    press(keyboardKey("I"));
    tapOn("images/butdefaults.png");
    EXPECT_EQ(stored(game::settings::KeysAccelerate), "Up,W");
    // Compares the bindings of all controls, not just the one changed above.
    EXPECT_EQ(game->bindings, game::ControlBindings());
}

TEST_F(KeysScreen, HelpTextsShowWhatIsBound) {
    scores->store("KeysAccelerate", std::string("I"));
    scores->store("PadBrake", std::string("y"));
    // Storing changes only the box; the bindings the game already holds must be read again before
    // a scene shows them.
    game->bindings = game::ControlBindings::read(*scores);
    for (const char* scene : {"loading", "butconfig", "info"}) {
        open(scene);
        // Without the flag, a scene that lacks the help text would pass with nothing checked.
        bool found = false;
        for (auto& text : texts())
            if (text->name == "controls help") {
                found = true;
                EXPECT_NE(text->text().find("hold I to accelerate"), std::string::npos) << scene << ": " << text->text();
                EXPECT_NE(text->text().find("brake Y"), std::string::npos) << scene << ": " << text->text();
            }
        EXPECT_TRUE(found) << scene;
    }
}

TEST(ControlsHelp, PadButtonsAreNamedAsThePadPrintsThem) {
    game::ControlBindings defaults;
    struct Case {
        engine::PadKind kind;
        const char* accelerate;
    };
    // The first entry names its type so that the loop can deduce `Case`; the plain braces after it
    // then convert.
    for (const Case& c : {Case{engine::PadKind::None, "hold RT/A"}, {engine::PadKind::Xbox, "hold RT/A"},
                          {engine::PadKind::PlayStation, "hold R2/Cross"},
                          {engine::PadKind::Nintendo, "hold ZR/A"}}) {
        std::string help = game::gamepadHelp(defaults, c.kind);
        EXPECT_NE(help.find(c.accelerate), std::string::npos) << help;
        EXPECT_NE(help.find("steer Stick/D-pad"), std::string::npos) << help;
    }
    EXPECT_EQ(game::keyboardHelp(defaults),
              "Keys: steer Left/A, Right/D · hold Up/W to accelerate · brake Down/S/Space · pause Escape/P");
}
