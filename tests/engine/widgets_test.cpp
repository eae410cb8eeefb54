/*
 * Drives the engine's widgets through a headless runtime by feeding in touches, keys and text,
 * then checks both what a widget did and what got past it. The shared fixture puts a full-screen
 * button and a key listener beneath the widgets, so an empty scene log means the input was
 * consumed above. The derived fixtures call the base set-up first, which keeps the scene's
 * listener older than their own widgets. Input is delivered straight through the runtime, and the
 * results are read back from counters and logs that the callbacks fill.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/alert.h"
#include "engine/busy_indicator.h"
#include "engine/focus_ring.h"
#include "engine/scroll_list.h"
#include "engine/text_field.h"
#include "headless_runtime.h"

using namespace engine;

namespace {

KeyEvent press(const std::string& name) { return KeyEvent{name, true}; }
// Shares the name "back" with Escape; the last flag sets them apart. A focused text field deletes
// a character on this event but gives up focus on press("back").
KeyEvent backspace() { return KeyEvent{"back", true, false, true}; }

// A runtime with a scene below the widgets: a full-screen button that counts what reaches it, and
// the scene's key listener, registered first like the game's back-key handler.
class Widgets : public ::testing::Test {
public:
    // Both button handlers return true, so whatever reaches the scene is counted and handled
    // there. The key listener also returns true for releases but records presses only, which keeps
    // the expected lists to one entry per press.
    void SetUp() override {
        sceneButton = rt->sceneLayer().make<Rect>(kContentWidth, kContentHeight);
        sceneButton->anchorX = sceneButton->anchorY = 0;
        sceneButton->onTouch = [this](const TouchEvent&) { return ++sceneTouches, true; };
        sceneButton->onTap = [this](const TapEvent&) { return ++sceneTaps, true; };
        rt->onKey([this](const KeyEvent& e) {
            if (e.down) sceneKeys.push_back(e.name);
            return true;
        });
    }
    // Buttons count from 1, as in the answers an alert gives; 0 is kept for cancelling. A failed
    // ASSERT leaves only this helper, not the test that called it.
    void tapAlertButton(int index) {
        auto at = alertButtonCentre(*rt, index);
        ASSERT_TRUE(at);
        rt->tap(at->x, at->y);
    }
    // Sends one finger's whole gesture under a single id, in two moves: from 200 to 170 it passes
    // through 185. The touch ends where the last move left it, so the distance dragged is exactly
    // toY - fromY.
    void drag(float x, float fromY, float toY, int id = 7) {
        rt->touch({id, TouchPhase::Began, x, fromY});
        rt->touch({id, TouchPhase::Moved, x, (fromY + toY) / 2});
        rt->touch({id, TouchPhase::Moved, x, toY});
        rt->touch({id, TouchPhase::Ended, x, toY});
    }

    // Declared first so that it is destroyed last: members go in reverse order, and those of
    // derived fixtures go before these. The list and the focus ring are built on a reference to
    // this runtime and must not outlive it.
    std::unique_ptr<Runtime> rt = headlessRuntime();
    std::shared_ptr<Rect> sceneButton;
    int sceneTouches = 0, sceneTaps = 0;
    std::vector<std::string> sceneKeys;
};

// ---- Alerts ----

// A list row's group goes when the list is rebuilt while its icons, kept by their screen, are
// put into the new row.
TEST(DisplayGroups, AChildThatOutlivesItsGroupHasNoParentAndJoinsAnother) {
    auto icon = std::make_shared<engine::Rect>(10, 10);
    {
        auto row = std::make_shared<engine::Group>();
        row->insert(icon);
        EXPECT_EQ(icon->parent(), row.get());
    }
    // The test still owns the icon, so it survives the row. The row has to clear the icon's parent
    // as it goes, or the pointer would lead to freed memory.
    EXPECT_EQ(icon->parent(), nullptr);
    auto next = std::make_shared<engine::Group>();
    next->insert(icon);
    EXPECT_EQ(icon->parent(), next.get());
    EXPECT_EQ(next->numChildren(), 1u);
}

// Runs all the ways of answering on one runtime, so an alert that failed to close would also hold
// back the next case's. A fresh alert has its first button focused, which is why Enter alone
// answers 1. With two buttons, two tabs go 1, 2, 1.
TEST_F(Widgets, AlertAnswersByTapAndByKeys) {
    struct Case {
        const char* how;
        std::function<void(Widgets&)> answer;
        int expected;
    };
    const std::vector<Case> cases = {
        {"tap first", [](Widgets& w) { w.tapAlertButton(1); }, 1},
        {"tap second", [](Widgets& w) { w.tapAlertButton(2); }, 2},
        {"enter on the first focus", [](Widgets& w) { w.rt->key(press("enter")); }, 1},
        {"right then enter", [](Widgets& w) { w.rt->key(press("right")), w.rt->key(press("enter")); }, 2},
        {"right stops at the last", [](Widgets& w) {
             // Focus starts on button 1 and ends on button 2 after the three presses, so a single
             // left brings it back to 1 and Space answers that.
             for (int i = 0; i < 3; ++i) w.rt->key(press("right"));
             w.rt->key(press("left"));
             w.rt->key(press("space"));
         }, 1},
        {"tab cycles", [](Widgets& w) { w.rt->key(press("tab")), w.rt->key(press("tab")), w.rt->key(press("enter")); }, 1},
        {"back cancels", [](Widgets& w) { w.rt->key(press("back")); }, 0},
        {"backspace cancels", [](Widgets& w) { w.rt->key(backspace()); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        std::vector<int> answers;
        showAlert(*rt, "Exit Game?", "Are you sure you would like to exit this game?", {"OK", "Cancel"},
                  [&](int index) { answers.push_back(index); });
        ASSERT_TRUE(alertShown(*rt));
        c.answer(*this);
        // Comparing the whole list also catches a callback that ran twice or not at all.
        EXPECT_EQ(answers, std::vector<int>{c.expected});
        EXPECT_FALSE(alertShown(*rt));
    }
    EXPECT_TRUE(sceneKeys.empty());
    EXPECT_EQ(sceneTouches + sceneTaps, 0);
}

TEST_F(Widgets, AlertSwallowsTouchesKeysAndTextUntilClosed) {
    showAlert(*rt, "Network Error", "Error loading data, Please try again.", {"OK"});
    // Well away from the alert's buttons: a touch outside must neither reach the scene nor dismiss
    // the alert.
    rt->tap(20, 20);
    rt->touch({3, TouchPhase::Began, 450, 300});
    rt->touch({3, TouchPhase::Ended, 450, 300});
    rt->key(press("left"));
    rt->key(press("a"));
    EXPECT_EQ(sceneTouches + sceneTaps, 0);
    EXPECT_TRUE(sceneKeys.empty());
    EXPECT_TRUE(alertShown(*rt));

    // The tap that closes the alert belongs to the alert alone. The scene counts one tap in the
    // end, from the touch at (20, 20) that follows.
    tapAlertButton(1);
    rt->tap(20, 20);
    rt->key(press("left"));
    EXPECT_EQ(sceneTaps, 1);
    EXPECT_EQ(sceneKeys, std::vector<std::string>{"left"});
}

// "Third" is asked from inside the first alert's callback, when "Second" is already waiting, so it
// must line up behind it rather than appear at once. Back answers 0, hence "second 0"; "Third" has
// no callback and leaves nothing in the log.
TEST_F(Widgets, AlertsQueueInTheOrderAsked) {
    std::vector<std::string> log;
    showAlert(*rt, "First", "", {"OK"}, [&](int) {
        log.push_back("first done");
        showAlert(*rt, "Third", "asked while closing the first", {"OK"});
    });
    showAlert(*rt, "Second", "", {"Yes", "Cancel"}, [&](int i) { log.push_back("second " + std::to_string(i)); });
    for (const char* expected : {"First", "Second", "Third"}) {
        ASSERT_EQ(shownAlertTitle(*rt), expected);
        rt->key(press("back"));
    }
    EXPECT_FALSE(alertShown(*rt));
    EXPECT_EQ(log, (std::vector<std::string>{"first done", "second 0"}));
}

TEST_F(Widgets, AlertRemovedWhileShownLetsGoOfInput) {
    bool called = false;
    showAlert(*rt, "Gone", "", {"OK"}, [&](int) { called = true; });
    // Takes the alert off the screen without answering it. Its callback must stay uncalled, and
    // its hold on keys and touches must end with it, so the next Enter and tap go to the scene.
    rt->overlayLayer().clear();
    rt->key(press("enter"));
    rt->tap(20, 20);
    EXPECT_FALSE(alertShown(*rt));
    EXPECT_FALSE(called);
    EXPECT_EQ(sceneKeys, std::vector<std::string>{"enter"});
    EXPECT_EQ(sceneTaps, 1);
}

// Owns its runtime instead of using the fixture, so that it can end it at a chosen moment. At that
// point one alert is showing, another is queued, the busy indicator is on, a field has focus and a
// list has rows. There is nothing to compare: the test passes if tearing all this down does not
// crash.
TEST(WidgetTeardown, RuntimeEndsWithEveryWidgetShown) {
    auto rt = headlessRuntime();
    showAlert(*rt, "One", "", {"OK"});
    showAlert(*rt, "Two", "", {"OK"});
    setBusy(*rt, true);
    rt->sceneLayer().make<TextField>(*rt, TextFieldStyle{})->focus();
    rt->sceneLayer().make<ScrollList>(*rt, ScrollListLayout{}, nullptr)->reload(5);
    rt->step();
    rt.reset();
}

// ---- Busy indicator ----

TEST_F(Widgets, BusySwallowsTouchesAndKeysButNotBack) {
    setBusy(*rt, true);
    // Turned on twice on purpose: the single switch-off below must be enough to hide it.
    setBusy(*rt, true);
    rt->tap(100, 100);
    rt->key(press("enter"));
    rt->key(press("back"));
    EXPECT_EQ(sceneTouches + sceneTaps, 0);
    EXPECT_EQ(sceneKeys, std::vector<std::string>{"back"});

    setBusy(*rt, false);  // a switch, not a counter
    EXPECT_FALSE(busyShown(*rt));
    rt->tap(100, 100);
    EXPECT_EQ(sceneTaps, 1);
}

// Covers both orders. The first alert is already up when the indicator comes on and still takes
// right and Enter, answering 2. The second is asked while the indicator is on and is answered by a
// tap on button 1.
TEST_F(Widgets, AlertShownOverBusyStaysAnswerable) {
    std::vector<int> answers;
    showAlert(*rt, "Network Error", "", {"OK", "Cancel"}, [&](int i) { answers.push_back(i); });
    setBusy(*rt, true);  // shown later, still below the alert and behind it for keys
    rt->key(press("right"));
    rt->key(press("enter"));
    showAlert(*rt, "Again", "", {"OK"}, [&](int i) { answers.push_back(i); });
    tapAlertButton(1);
    EXPECT_EQ(answers, (std::vector<int>{2, 1}));
    EXPECT_TRUE(busyShown(*rt));
}

// ---- Text field ----

class TextFields : public Widgets {
protected:
    // Centres a field on the point the tests tap. All fields made here write to the same phase
    // log, so the order of events between two fields can be checked as well.
    std::shared_ptr<TextField> field(TextFieldStyle style = {}) {
        auto f = rt->sceneLayer().make<TextField>(*rt, std::move(style));
        f->x = 240;
        f->y = 100;
        f->onInput = [this](TextFieldPhase phase) { phases.push_back(phase); };
        return f;
    }
    std::vector<TextFieldPhase> phases;
};

TEST_F(TextFields, TypingAndBackspaceKeepUtf8Whole) {
    auto f = field();
    rt->tap(240, 100);
    ASSERT_TRUE(f->focused());
    rt->text("Zo\xC3\xAB");              // Zoë
    rt->text("\xE6\x97\xA5\xF0\x9F\x8F\x81");  // 日🏁
    // Removes the flag's four bytes as one character. The next two presses take three bytes and
    // then two, leaving "Zo".
    rt->key(backspace());
    EXPECT_EQ(f->text(), "Zo\xC3\xAB\xE6\x97\xA5");
    rt->key(backspace());
    rt->key(backspace());
    EXPECT_EQ(f->text(), "Zo");
    // The literal is split because a hex escape takes in as many hex digits as follow it, and "a"
    // is one.
    rt->text("\xFF" "a\xC3" "\xE2\x82");  // broken sequences are dropped, the rest kept
    rt->text("\n\t");
    EXPECT_EQ(f->text(), "Zoa");
    for (int i = 0; i < 5; ++i) rt->key(backspace());
    EXPECT_EQ(f->text(), "");
    EXPECT_EQ(phases.front(), TextFieldPhase::Began);
    // Only real changes count: two texts, three deletions, the "a", and three of the last five
    // deletions make 9. The newline and tab are dropped, and backspace in an empty field changes
    // nothing.
    EXPECT_EQ(std::count(phases.begin(), phases.end(), TextFieldPhase::Editing), 9);
}

// The limit is in characters, so three two-byte letters fit a limit of 3 although they take six
// bytes. The filter runs before the limit: "1a2b3c4d5" gives "1234", where counting the letters
// too would stop at "12". A limit of 0 means none, and an empty filter lets all characters in.
TEST_F(TextFields, MaxLengthCountsCharactersAndFilterDropsOthers) {
    struct Case {
        const char* what;
        size_t maxLength;
        std::function<bool(char32_t)> allow;
        std::string typed, expected;
    };
    auto digits = [](char32_t c) { return c >= '0' && c <= '9'; };
    const std::vector<Case> cases = {
        {"ascii", 5, nullptr, "abcdefg", "abcde"},
        {"two-byte", 3, nullptr, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9"},
        {"filter", 4, digits, "1a2b3c4d5", "1234"},
        {"no limit", 0, nullptr, std::string(300, 'x'), std::string(300, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TextFieldStyle style;
        style.maxLength = c.maxLength;
        style.allow = c.allow;
        auto f = field(style);
        f->focus();
        rt->text(c.typed);
        EXPECT_EQ(f->text(), c.expected);
        // Text set by code passes through the same filter and limit as typed text.
        f->setText(c.typed);
        EXPECT_EQ(f->text(), c.expected);
        f->removeSelf();
    }
}

TEST_F(TextFields, SubmitEscapeAndKeysThatDoNotLeak) {
    auto f = field();
    f->focus();
    // Keys that stand for typed characters stay in the field, and so does backspace even when
    // there is nothing to delete. Left and Tab are of no use to it and go on to the scene.
    for (const char* key : {"a", "7", "space", "left", "tab"}) rt->key(press(key));
    rt->key(backspace());
    EXPECT_EQ(sceneKeys, (std::vector<std::string>{"left", "tab"}));

    rt->text("Sam");
    rt->key(press("enter"));
    // Submitting does not end the editing; only Escape does, so Submitted comes before Ended in
    // the log.
    EXPECT_TRUE(f->focused());
    rt->key(press("back"));  // Escape
    EXPECT_FALSE(f->focused());
    EXPECT_EQ(phases, (std::vector<TextFieldPhase>{TextFieldPhase::Began, TextFieldPhase::Editing,
                                                   TextFieldPhase::Submitted, TextFieldPhase::Ended}));
    rt->text("x");
    rt->key(press("a"));
    EXPECT_EQ(f->text(), "Sam");
    EXPECT_EQ(sceneKeys.back(), "a");
}

// Focusing the second field must end the first before the second begins, which the order Began,
// Ended, Began shows.
TEST_F(TextFields, OneFocusedAtATimeAndNoneOffStage) {
    auto a = field(), b = field();
    b->y = 200;
    a->focus();
    rt->tap(240, 200);
    EXPECT_FALSE(a->focused());
    EXPECT_TRUE(b->focused());
    EXPECT_EQ(phases, (std::vector<TextFieldPhase>{TextFieldPhase::Began, TextFieldPhase::Ended, TextFieldPhase::Began}));

    b->removeSelf();
    rt->text("q");
    rt->key(press("q"));
    EXPECT_EQ(b->text(), "");
    EXPECT_FALSE(b->focused());
    EXPECT_EQ(phases.size(), 3u);  // dropped silently: its scene may be gone
    EXPECT_EQ(sceneKeys, std::vector<std::string>{"q"});
}

// ---- Scroll list ----

// 20 rows of 40 points in a list 200 high at (40, 60): 5 rows show, it scrolls 600 points.
class ScrollLists : public Widgets {
protected:
    // The row builder gets an empty group and a row number counted from 0. It records the number
    // in a set that only grows, so the tests see which rows were ever built, not which are still
    // there.
    void SetUp() override {
        Widgets::SetUp();
        list = rt->sceneLayer().make<ScrollList>(*rt, ScrollListLayout{40, 60, 300, 200, 40},
                                                 [this](Group& row, int index) {
                                                     built.insert(index);
                                                     auto label = row.make<Text>("Row " + std::to_string(index), 14);
                                                     label->anchorX = 0;
                                                     label->x = 10;
                                                     label->y = 20;
                                                 });
        list->onRowTap = [this](int index) { taps.push_back(index); };
        list->reload(20);
    }
    std::shared_ptr<ScrollList> list;
    std::set<int> built;
    std::vector<int> taps;
};

TEST_F(ScrollLists, BuildsOnlyRowsMostlyInside) {
    EXPECT_EQ(built, (std::set<int>{0, 1, 2, 3, 4}));
    // The view now covers 30 to 230. Row 5 spans 200 to 240, so 30 of its 40 points are inside and
    // it gets built.
    drag(100, 200, 170);  // 30 up: row 0 is three quarters out, row 5 three quarters in
    EXPECT_FLOAT_EQ(list->scrollOffset(), 30);
    EXPECT_EQ(built, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(ScrollLists, DragClampsAtBothEnds) {
    // Starts inside the list and pulls 1000 points, well past the 600 there are; the drag back
    // does the same at the top.
    drag(100, 250, -750);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 600);
    drag(100, 70, 1070);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 0);
    // A negative wheel step scrolls towards the end, 40 points a step.
    rt->wheel(-2);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 80);
    list->reload(3);  // shorter than the list: nothing to scroll
    EXPECT_FLOAT_EQ(list->scrollOffset(), 0);
    EXPECT_EQ(sceneTouches + sceneTaps, 0);
}

TEST_F(ScrollLists, TapPicksTheRowButADragDoesNot) {
    list->scrollTo(3);  // offset 120
    // Ten points into the view at offset 120 is content position 130, which lies in row 3 (120 to
    // 160). The drag that follows moves the offset to 150.
    rt->tap(100, 60 + 10);
    drag(100, 150, 120);
    rt->touch({8, TouchPhase::Began, 100, 150});  // there and back: the runtime sees a tap
    rt->touch({8, TouchPhase::Moved, 100, 110});
    rt->touch({8, TouchPhase::Ended, 100, 150});
    // At offset 150 this is content position 349, inside row 8 (320 to 360). It holds only if the
    // there-and-back touch left the offset as it was.
    rt->tap(100, 60 + 199);
    rt->tap(100, 60 + 210);  // below the list: the scene's
    EXPECT_EQ(taps, (std::vector<int>{3, 8}));
    EXPECT_EQ(sceneTaps, 1);
}

TEST_F(ScrollLists, KeysMoveTheSelectionIntoView) {
    rt->key(press("enter"));  // nothing highlighted yet: not the list's
    rt->key(press("down"));
    EXPECT_EQ(list->selected(), 0);
    for (int i = 0; i < 7; ++i) rt->key(press("down"));
    EXPECT_EQ(list->selected(), 7);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 8 * 40 - 200);  // row 7 just fully in view at the bottom
    // Scrolling moves the view only and leaves row 7 selected. The next up therefore selects row
    // 6, which is now above the view and is brought to its top edge at 240.
    list->scrollTo(15);
    rt->key(press("up"));
    EXPECT_FLOAT_EQ(list->scrollOffset(), 6 * 40);
    rt->key(press("enter"));
    EXPECT_EQ(taps, std::vector<int>{6});
    EXPECT_EQ(sceneKeys, std::vector<std::string>{"enter"});
}

// ---- Focus ring ----

// A 3 x 3 grid of buttons, A to I row by row, 140 apart across and 80 down, centred on E (240, 160).
class FocusRings : public Widgets {
protected:
    // The column is i % 3 and the row i / 3: F, with i = 5, lands at (380, 160). The buttons are
    // added in reading order, which is also the order Tab follows.
    void SetUp() override {
        Widgets::SetUp();
        ring = std::make_unique<FocusRing>(*rt, this);
        for (int i = 0; i < 9; ++i) {
            auto button = rt->sceneLayer().make<Rect>(80, 40, Color{0.5f, 0.5f, 0.5f, 1});
            button->x = 100 + 140.0f * static_cast<float>(i % 3);
            button->y = 80 + 80.0f * static_cast<float>(i / 3);
            button->name = std::string(1, static_cast<char>('A' + i));
            ring->add(button, [this, button] { activated.push_back(button->name); });
            buttons.push_back(button);
        }
    }
    std::string focusedName() const { return ring->focused() ? ring->focused()->name : "-"; }
    // Starts from a refilled ring and tabs until the wanted button has focus, then presses the key
    // under test. The starting button must be one Tab can reach: a hidden or dimmed one would keep
    // the loop going for ever. The callbacks are left out, so nothing is activated.
    std::string go(std::string from, const std::string& key) {
        ring->clear();
        for (auto& button : buttons) ring->add(button, nullptr);
        rt->key(press("tab"));
        while (focusedName() != from) rt->key(press("tab"));
        rt->key(press(key));
        return focusedName();
    }
    std::unique_ptr<FocusRing> ring;
    std::vector<std::shared_ptr<Rect>> buttons;
    std::vector<std::string> activated;
};

// The first arrow only wakes the ring and lands on A, whatever its direction; the second one moves
// to B. Enter belongs to the scene until something is focused, and Back always does here.
TEST_F(FocusRings, NothingFocusedUntilTheFirstArrow) {
    rt->key(press("enter"));
    EXPECT_EQ(focusedName(), "-");
    EXPECT_EQ(sceneKeys, std::vector<std::string>{"enter"});
    rt->key(press("right"));
    EXPECT_EQ(focusedName(), "A");
    rt->key(press("right"));
    rt->key(press("enter"));
    rt->key(press("back"));
    EXPECT_EQ(activated, std::vector<std::string>{"B"});
    EXPECT_EQ(sceneKeys, (std::vector<std::string>{"enter", "back"}));
}

TEST_F(FocusRings, ArrowsPickTheGeometricNeighbourAndSkipDisabled) {
    buttons[5]->alpha = 0.5f;       // F dimmed to half: disabled
    buttons[7]->isVisible = false;  // H hidden
    buttons[2]->x = 600;            // C moved off the screen
    struct Case {
        const char* from;
        const char* key;
        const char* expected;
    };
    for (const Case& c : std::vector<Case>{{"E", "left", "D"},
                                           {"E", "up", "B"},
                                           {"A", "down", "D"},
                                           {"E", "right", "I"},  // F is dimmed, C off the screen
                                           {"E", "down", "G"},   // H is hidden; G and I tie, G came first
                                           {"I", "up", "B"},     // B lies within 45 degrees, E does not
                                           {"B", "right", "I"},  // far down, but the only one to the right
                                           {"D", "left", "D"}}) {  // nothing there: stay
        SCOPED_TRACE(std::string(c.from) + " " + c.key);
        EXPECT_EQ(go(c.from, c.key), c.expected);
    }
    ring->clear();
    for (auto& b : buttons) ring->add(b, nullptr);
    std::string order;
    // Tab visits the six usable buttons in the order added, and the seventh press wraps round to
    // A.
    for (int i = 0; i < 7; ++i) rt->key(press("tab")), order += focusedName();
    EXPECT_EQ(order, "ABDEGIA");
}

TEST_F(FocusRings, OutlineFollowsTheButtonAndGoesWithTheRing) {
    rt->key(press("down"));
    rt->step();
    auto outline = buttons[0]->parent()->children();
    auto found = std::find_if(outline.begin(), outline.end(), [](auto& o) { return o->name == "focus outline"; });
    ASSERT_NE(found, outline.end());
    EXPECT_TRUE((*found)->isVisible);
    // The outline is the sibling right after its button, so it is drawn with it in the stacking
    // order. Its x is the button's left edge, 100 - 40, less a 3 point margin.
    EXPECT_EQ(*(found - 1), buttons[0]);
    EXPECT_FLOAT_EQ((*found)->x, 100 - 40 - 3);

    ring.reset();
    rt->key(press("right"));
    EXPECT_EQ((*found)->parent(), nullptr);
    EXPECT_EQ(sceneKeys, std::vector<std::string>{"right"});
}

TEST_F(FocusRings, IgnoresKeysUnderAModalAndEndsWithItsOwner) {
    setBusy(*rt, true);
    // Being the newer listener, this ring must notice the modal by itself and not rely on the
    // indicator to take the key first.
    ring = std::make_unique<FocusRing>(*rt, this);  // newer than the busy indicator's listener
    for (auto& button : buttons) ring->add(button, nullptr);
    rt->key(press("right"));
    EXPECT_EQ(focusedName(), "-");
    setBusy(*rt, false);
    rt->key(press("right"));
    EXPECT_EQ(focusedName(), "A");

    // Releasing the owner cuts the ring off from keys although the object lives on and still
    // remembers A. The scene's listener was registered without this owner, so it receives the key.
    rt->releaseOwner(this);  // the scene ends
    rt->key(press("right"));
    EXPECT_EQ(focusedName(), "A");
    EXPECT_EQ(sceneKeys, std::vector<std::string>{"right"});
}

}  // namespace

// The first event is the press and the other three are repeats of the held key, so four of the
// five letters go. A repeat taken for Escape would have dropped the focus instead.
TEST_F(TextFields, HeldBackspaceDeletesOnEveryRepeatAndStaysInTheField) {
    auto f = field();
    f->focus();
    rt->text("Sammy");
    for (bool repeat : {false, true, true, true}) {
        KeyEvent held;
        ASSERT_TRUE(keyboardEvent("Backspace", true, repeat, held));
        rt->key(held);
    }
    EXPECT_EQ(f->text(), "S");
    EXPECT_TRUE(f->focused());
}
