// Steer and throttle of the player's car after every key, button and touch, through pauses and
// focus loss.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "racing/race_scene.h"

#include "../app/game_fixture.h"

namespace {

// Restricts a case to one kind of device, for behaviour in which keyboard and pad differ.
enum class Devices { Both, KeysOnly, PadOnly };

// Every case lets go of what it pressed: the runtime knows what is held, and the next race
// would start with it. "+Right" presses, "-Right" lets go (keyboard key names; the pad uses the buttons bound by
// default), "pause" and "resume" press the pause key, "blur" takes the window's focus away.
struct Step {
    // what is the action for act(); the two numbers are expected right after it. Steer is -1 for
    // left and 1 for right, throttle 1 for accelerating and -1 for braking.
    const char* what;
    int steer, throttle;
};
struct Case {
    const char* name;
    std::vector<Step> steps;
    Devices devices = Devices::Both;
};

// Cases are written with keyboard names only, and press() translates them here for the pad. A key
// without an entry makes at() throw, so a new key in a pad case needs a line here.
const std::map<std::string, std::string> kPadFor = {
    {"Right", "dpright"}, {"Left", "dpleft"}, {"Up", "righttrigger"}, {"Down", "x"}, {"Escape", "start"}};

class RaceControlsTest : public GameFixture {
protected:
    // Opens a fresh race with the given control layout and steps through the countdown, for at
    // most 1800 steps. The layout is stored before the scene opens, so the race starts with it.
    // The check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    racing::RaceScene& openRaceWithClockRunning(int butConfig) {
        scores->store("ButConfig", static_cast<double>(butConfig));
        scenes->gotoScene("game");
        auto& scene = dynamic_cast<racing::RaceScene&>(*scenes->current());
        for (int i = 0; i < 30 * 60 && !scene.race().clockRunning(); ++i) rt->step();
        EXPECT_TRUE(scene.race().clockRunning());
        return scene;
    }

    // A failed ASSERT only leaves this function, not the calling test, so the event is not sent
    // but the remaining steps still run.
    void press(const std::string& key, bool down, bool pad) {
        engine::KeyEvent event;
        if (pad) ASSERT_TRUE(engine::padEvent(kPadFor.at(key), down, event)) << key;
        else ASSERT_TRUE(engine::keyboardEvent(key, down, false, event)) << key;
        rt->key(event);
    }

    // Pause and resume are the same press and release of one key, so their order in a case decides
    // what they do. A blur gives the focus back at once, yet the race stays paused until a
    // "resume" step follows.
    void act(const std::string& what, bool pad) {
        if (what == "pause" || what == "resume") {
            press("Escape", true, pad);
            press("Escape", false, pad);
        } else if (what == "blur") {
            rt->focusChanged(false);
            rt->focusChanged(true);
        } else {
            press(what.substr(1), what[0] == '+', pad);
        }
    }
};

// Of two opposite controls the one pressed last counts, and letting it go hands over to the other
// if that is still held: right, then left gives -1, and releasing left gives 1 again. During a
// pause both values are 0. Resuming reads what is held at that moment, so presses and releases
// made in the pause take effect then.
const std::vector<Case> kHeldCases = {
    {"right then left, right let go first", {{"+Right", 1, 0}, {"+Left", -1, 0}, {"-Right", -1, 0}, {"-Left", 0, 0}}},
    {"right then left, left let go first", {{"+Right", 1, 0}, {"+Left", -1, 0}, {"-Left", 1, 0}, {"-Right", 0, 0}}},
    {"up then down, up let go first", {{"+Up", 0, 1}, {"+Down", 0, -1}, {"-Up", 0, -1}, {"-Down", 0, 0}}},
    {"up then down, down let go first", {{"+Up", 0, 1}, {"+Down", 0, -1}, {"-Down", 0, 1}, {"-Up", 0, 0}}},
    {"held across the pause, let go after it",
     {{"+Right", 1, 0}, {"+Up", 1, 1}, {"pause", 0, 0}, {"resume", 1, 1}, {"-Right", 0, 1}, {"-Up", 0, 0}}},
    {"let go during the pause", {{"+Left", -1, 0}, {"+Down", -1, -1}, {"pause", 0, 0}, {"-Left", 0, 0},
                                 {"-Down", 0, 0}, {"resume", 0, 0}}},
    {"pressed during the pause", {{"pause", 0, 0}, {"+Left", 0, 0}, {"+Up", 0, 0}, {"resume", -1, 1}, {"-Left", 0, 1}, {"-Up", 0, 0}}},
    {"focus lost while holding: the keyboard's keys are forgotten",
     {{"+Right", 1, 0}, {"+Up", 1, 1}, {"blur", 0, 0}, {"resume", 0, 0}, {"+Left", -1, 0}, {"-Left", 0, 0}},
     Devices::KeysOnly},
    {"focus lost while holding: a pad's buttons are still read",
     {{"+Right", 1, 0}, {"blur", 0, 0}, {"resume", 1, 0}, {"-Right", 0, 0}},
     Devices::PadOnly},
};

}  // namespace

TEST_F(RaceControlsTest, KeysAndButtonsAreHeldControls) {
    for (bool pad : {false, true}) {
        for (const Case& c : kHeldCases) {
            // On the pad round this skips the cases for keys only, on the keyboard round those for
            // the pad only.
            if (c.devices == (pad ? Devices::KeysOnly : Devices::PadOnly)) continue;
            auto& scene = openRaceWithClockRunning(3);
            const auto& car = scene.race().player();
            for (const Step& step : c.steps) {
                // The values are checked before the next tick, so a control must act on the car at
                // once. The step afterwards lets the race move on between two actions.
                act(step.what, pad);
                EXPECT_EQ(car.steer(), step.steer) << (pad ? "pad: " : "keys: ") << c.name << ", after " << step.what;
                EXPECT_EQ(car.throttle(), step.throttle) << (pad ? "pad: " : "keys: ") << c.name << ", after " << step.what;
                rt->step();
            }
        }
    }
}

// Layout 1 holds the throttle at 1 until a throttle key is used. From then on the keys decide:
// letting go of Up gives 0, not 1, and a pause does not bring the automatic throttle back.
TEST_F(RaceControlsTest, WithLayoutOneTheKeysTakeOverTheThrottle) {
    auto& scene = openRaceWithClockRunning(1);
    const auto& car = scene.race().player();
    EXPECT_EQ(car.throttle(), 1) << "the layout accelerates by itself";
    for (const Step& step : std::vector<Step>{{"+Up", 0, 1}, {"-Up", 0, 0}, {"+Down", 0, -1}, {"-Down", 0, 0},
                                              {"pause", 0, 0}, {"resume", 0, 0}, {"+Up", 0, 1}}) {
        act(step.what, false);
        EXPECT_EQ(car.throttle(), step.throttle) << "after " << step.what;
    }
}

TEST_F(RaceControlsTest, WithLayoutOneSteeringNeverTakesTheThrottle) {
    for (bool pad : {false, true}) {
        auto& scene = openRaceWithClockRunning(1);
        const auto& car = scene.race().player();
        // Up to the second "resume" the automatic throttle must stay at 1, even while the race is
        // paused. "+Up" then takes it over, and the last two steps show that steering does not
        // switch it on again either.
        for (const Step& step : std::vector<Step>{{"+Left", -1, 1}, {"-Left", 0, 1}, {"+Right", 1, 1}, {"-Right", 0, 1},
                                                  {"pause", 0, 1}, {"resume", 0, 1}, {"blur", 0, 1}, {"resume", 0, 1},
                                                  {"+Up", 0, 1}, {"-Up", 0, 0}, {"+Left", -1, 0}, {"-Left", 0, 0}}) {
            act(step.what, pad);
            EXPECT_EQ(car.steer(), step.steer) << (pad ? "pad: " : "keys: ") << "after " << step.what;
            EXPECT_EQ(car.throttle(), step.throttle) << (pad ? "pad: " : "keys: ") << "after " << step.what;
            rt->step();
        }
    }
}

// Touches keep their own rule: the latest start or end on either control of a pair decides.
TEST_F(RaceControlsTest, TouchesFollowTheLatestStartOrEnd) {
    auto& scene = openRaceWithClockRunning(3);
    const auto& car = scene.race().player();
    constexpr float kLeftX = 80, kRightX = 170, kGoX = 400, kBrakeX = 310, kY = 260;
    struct TouchStep {
        int id;
        engine::TouchPhase phase;
        float x;
        int steer, throttle;
    };
    using engine::TouchPhase;
    // Here touches differ from keys: when the left touch ends while the right one is still down,
    // the steer becomes 0, where a held key would take over again with 1. The same goes for brake
    // and accelerator.
    for (const TouchStep& t : std::vector<TouchStep>{{1, TouchPhase::Began, kRightX, 1, 0},
                                                     {2, TouchPhase::Began, kLeftX, -1, 0},
                                                     {2, TouchPhase::Ended, kLeftX, 0, 0},  // right is still down
                                                     {1, TouchPhase::Ended, kRightX, 0, 0},
                                                     {3, TouchPhase::Began, kGoX, 0, 1},
                                                     {4, TouchPhase::Began, kBrakeX, 0, -1},
                                                     {4, TouchPhase::Ended, kBrakeX, 0, 0},
                                                     {3, TouchPhase::Ended, kGoX, 0, 0}}) {
        rt->touch({t.id, t.phase, t.x, kY});
        EXPECT_EQ(car.steer(), t.steer) << "touch " << t.id;
        EXPECT_EQ(car.throttle(), t.throttle) << "touch " << t.id;
    }

    // A touch that ends during the pause has ended when the race resumes.
    rt->touch({5, TouchPhase::Began, kRightX, kY});
    act("pause", false);
    EXPECT_EQ(car.steer(), 0);
    rt->touch({5, TouchPhase::Ended, kRightX, kY});
    act("resume", false);
    EXPECT_EQ(car.steer(), 0);

    // Nor does a touch held while the window lost the focus: its release goes to another window.
    rt->touch({6, TouchPhase::Began, kLeftX, kY});
    act("blur", false);
    act("resume", false);
    EXPECT_EQ(car.steer(), 0);
}

// A held key is read as a state, so pressing it before the start still steers once the race runs.
// A touch counts only through its start and end, and a start that came too early is not made up
// for later.
TEST_F(RaceControlsTest, ASteeringTouchFromBeforeTheStartDoesNotSteerButAHeldKeyDoes) {
    for (bool touch : {true, false}) {
        scores->store("ButConfig", 3.0);
        scenes->gotoScene("game");
        auto& scene = dynamic_cast<racing::RaceScene&>(*scenes->current());
        if (touch) rt->touch({1, engine::TouchPhase::Began, 170, 260});
        else act("+Right", false);
        // Waits for the start itself, for at most 1800 steps; the ASSERT below stops the test if
        // it never comes. One more tick then passes before the steer is read.
        for (int i = 0; i < 30 * 60 && !scene.race().started(); ++i) rt->step();
        ASSERT_TRUE(scene.race().started());
        rt->step();
        EXPECT_EQ(scene.race().player().steer(), touch ? 0 : 1) << (touch ? "touch" : "key");
    }
}
