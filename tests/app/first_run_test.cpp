/*
 * Checks how the first-run rules fill a settings box with defaults, and that they leave alone what
 * a player already has. Each test opens a box in its own temporary folder, applies the rules and
 * reads the box back. The three cases are an empty box, a box the rules have already filled, and a
 * box holding just one key of a group.
 */
#include "app/first_run.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace {

using engine::BoxValue;

// The file lies inside `dir`, so callers declare the folder first: locals are destroyed in reverse
// order, and the box goes before it.
std::unique_ptr<engine::StorageBox> freshBox(const TempDir& dir) {
    return engine::StorageBox::open(dir.path() / "scores.db");
}

}  // namespace

TEST(FirstRun, FreshBoxGetsExactlyTheDefaults) {
    TempDir dir;
    auto box = freshBox(dir);
    app::applyFirstRunRules(*box);

    // Numbers are written as doubles and switches as bools because the comparison covers the
    // stored type too: 1.0 does not equal true.
    std::map<std::string, BoxValue> expected = {
        {"HasConsent", false}, {"isEU", false}, {"ChampPayout", false}, {"ButConfig", 1.0},
        {"MultiCarType", 4.0}, {"MultiCar", 1.0}, {"UserID", 0.0}, {"UserName", std::string()},
        {"Camera", 2.0}, {"ChampNumbers", std::string()}, {"NoLapsChamp1", 8.0}, {"NoLapsChamp2", 15.0},
        {"ChampMode", false}, {"CarNumber", 1.0}, {"TrackID", 1.0}, {"Difficulty", 2.0},
        {"NoLapsSingle", 10.0}, {"NoOppSingle", 7.0}, {"SoundOn", true}, {"VibeOn", true},
        {"Coins", 0.0}, {"ShowAds", true},
        {"KeysAccelerate", std::string("Up,W")}, {"KeysBrake", std::string("Down,S,Space")},
        {"KeysSteerLeft", std::string("Left,A")}, {"KeysSteerRight", std::string("Right,D")},
        {"KeysPause", std::string("Escape,P")}, {"KeysBack", std::string("Escape,Backspace")},
        {"PadAccelerate", std::string("righttrigger,a")}, {"PadBrake", std::string("lefttrigger,x")},
        {"PadSteerLeft", std::string("stickleft,dpleft")}, {"PadSteerRight", std::string("stickright,dpright")},
        {"PadPause", std::string("start")}, {"PadBack", std::string("b,back")},
        {"MusicVolume", 100.0}, {"EffectsVolume", 100.0}, {"FullScreen", false}, {"VSync", true}, {"LetterBox", false}, {"CameraLead", true},
        {"WindowWidth", 960.0}, {"WindowHeight", 640.0},
    };
    for (int t = 1; t <= 10; ++t) {
        expected["TotalTime" + std::to_string(t)] = 400.0;
        expected["BestLap" + std::to_string(t)] = 10000.0;
    }
    for (int c = 1; c <= 4; ++c) {
        expected["CurrentCar" + std::to_string(c)] = 1.0;
        // The class digit comes first, then the car number: class 1, car 12 gives "Cars112". Only
        // cars 1 and 2 of each class start as true.
        for (int n = 1; n <= 12; ++n) expected["Cars" + std::to_string(c) + std::to_string(n)] = n <= 2;
    }
    // Comparing the whole map also catches a key stored beyond the expected ones, so a new default
    // must be added above.
    EXPECT_EQ(box->all(), expected);
}

TEST(FirstRun, ASecondRunChangesNothing) {
    TempDir dir;
    auto box = freshBox(dir);
    app::applyFirstRunRules(*box);
    // Both values differ from the defaults (0 and 1), so a second run that wrote defaults again
    // would show.
    box->store("Coins", 1234.0);
    box->store("TrackID", 7.0);
    auto before = box->all();
    app::applyFirstRunRules(*box);
    EXPECT_EQ(box->all(), before);
}

TEST(FirstRun, APresentTriggerKeyStoresNothingOfItsGroup) {
    struct Case {
        const char* trigger;
        BoxValue value;
        const char* staysAbsent;
    };
    // SoundOn is present but false: the key's presence decides, not its value.
    for (const Case& c : {Case{"BestLap1", 55.5, "BestLap7"}, {"TotalTime1", 300.0, "TotalTime2"},
                          {"Cars11", true, "Cars112"}, {"CurrentCar1", 3.0, "CurrentCar4"},
                          {"SoundOn", false, "Coins"}, {"MultiCarType", 2.0, "MultiCar"},
                          {"UserID", 42.0, "UserName"}, {"NoLapsChamp1", 5.0, "NoLapsChamp2"},
                          {"KeysAccelerate", std::string("I"), "KeysBack"}, {"PadAccelerate", std::string("y"), "PadBack"},
                          {"MusicVolume", 40.0, "EffectsVolume"}, {"WindowWidth", 800.0, "WindowHeight"}}) {
        // A new folder per case keeps one trigger from affecting the next.
        TempDir dir;
        auto box = freshBox(dir);
        box->store(c.trigger, c.value);
        app::applyFirstRunRules(*box);
        EXPECT_EQ(box->retrieve(c.trigger), c.value) << c.trigger;
        EXPECT_FALSE(box->contains(c.staysAbsent)) << c.staysAbsent;
    }
}
