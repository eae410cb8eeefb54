/*
 * Plays the race scene the way a player would and checks what comes back: settings read from
 * stored values, steering, pausing, the HUD texts, the record left for the result screens, and how
 * camera and standings react. Tests write into the score store and the game's globals first and
 * open the scene afterwards, since the race is built from what is stored at that moment. They then
 * step the runtime tick by tick, because race state, HUD and scene changes move on only with those
 * steps. Expected texts and positions are read from the scene's display tree and compared with the
 * race model behind it. Loops that wait for an event carry a step limit, so a race that never gets
 * there fails instead of hanging.
 */
#include "racing/race_scene.h"

#include <gtest/gtest.h>

#include <set>

#include "game/text_functions.h"

#include "../app/display_search.h"
#include "../app/game_fixture.h"

namespace {

// The helpers look through whichever scene is current when they are called, so after the race has
// given way to another scene they would search that one instead.
class RaceSceneTest : public GameFixture {
protected:
    // The cast is to a reference, so it throws std::bad_cast and ends the test if "game" is not a
    // RaceScene. Store settings before calling; tests that change one open the race again.
    racing::RaceScene& openRace() {
        scenes->gotoScene("game");
        return dynamic_cast<racing::RaceScene&>(*scenes->current());
    }
    // Pictures of the scene by asset path.
    std::vector<std::shared_ptr<engine::Image>> pictures(const std::string& path) {
        return imagesWithPath(*scenes->current()->view(), path);
    }
    // The text of the HUD that begins with `start` ("Position: "), or "" when there is none.
    std::string hudText(const std::string& start) {
        std::vector<std::shared_ptr<engine::Text>> found;
        // rfind with position 0 can match only at the very start, which makes it a prefix test:
        // "Position: 3" matches "Position: ", a text with those words further in does not.
        collectAll<engine::Text>(*scenes->current()->view(),
                                 [&](const engine::Text& t) { return t.text().rfind(start, 0) == 0; }, found);
        return found.empty() ? "" : found.front()->text();
    }
    // The race clock under "Total Time:".
    std::string clockText() {
        std::vector<std::shared_ptr<engine::Text>> found;
        // The clock has no label of its own to search for, so it is recognised as right-anchored
        // text that is not the heading. The first match wins; another right-anchored text placed
        // earlier in the tree would be taken for the clock.
        collectAll<engine::Text>(*scenes->current()->view(),
                                 [](const engine::Text& t) { return t.anchorX == 1 && t.text() != "Total Time:"; }, found);
        return found.empty() ? "" : found.front()->text();
    }
    // Runs until the race has started (the rolling start takes a few seconds).
    void runUntilStarted(const racing::RaceScene& scene) {
        // Gives up after 1800 steps. The assertion below leaves only this helper when it fails, so
        // the calling test still runs on and may report further failures.
        for (int i = 0; i < 30 * 60 && !scene.race().started(); ++i) rt->step();
        ASSERT_TRUE(scene.race().started());
    }
};

engine::KeyEvent keyboardKey(const std::string& name, bool down, bool repeat = false) {
    engine::KeyEvent event;
    // EXPECT is used because an ASSERT cannot stand in a function that returns a value. An unknown
    // key name fails the test, but an event is still returned.
    EXPECT_TRUE(engine::keyboardEvent(name, down, repeat, event)) << name;
    return event;
}

}  // namespace

// Spoils one stored value at a time and checks the whole set of settings, so a bad value must
// neither get through nor disturb its neighbours.
TEST_F(RaceSceneTest, BadStoredValuesFallBackToTheFirstRunDefaults) {
    struct Case {
        const char* key;
        engine::BoxValue value;
    };
    // The values cover different ways to be wrong: beyond the range (track 11), below it (0 or
    // -1), not whole (2.5), and of the wrong type (text "3" or true where a number belongs). Text
    // that looks like a valid number is refused as well.
    for (const Case& c : {Case{"TrackID", 11.0}, {"TrackID", 0.0}, {"TrackID", 2.5}, {"TrackID", std::string("3")},
                          {"CurrentCar3", 13.0}, {"CurrentCar3", true}, {"NoLapsSingle", 99.0}, {"NoOppSingle", -1.0},
                          {"Difficulty", 7.0}, {"CarNumber", 100.0}, {"Camera", std::string("far")},
                          {"EngineUpgrade", 5.0}, {"BestLap1", -3.0}}) {
        auto original = scores->retrieve(c.key);
        scores->store(c.key, c.value);
        racing::RaceSettings s = racing::readRaceSettings(*game);
        EXPECT_EQ(s.setup.track, 1) << c.key;
        EXPECT_EQ(s.setup.carId, 1) << c.key;
        EXPECT_EQ(s.setup.laps, 10) << c.key;
        EXPECT_EQ(s.setup.opponents, 7) << c.key;
        EXPECT_EQ(s.setup.difficulty, 2) << c.key;
        EXPECT_EQ(s.setup.carNumber, 1) << c.key;
        EXPECT_EQ(s.setup.engineUpgrade, 0) << c.key;
        EXPECT_EQ(s.setup.storedBestLap, 10000) << c.key;
        EXPECT_EQ(s.display.camera, 2) << c.key;
        // Puts the old value back so the next case has a single bad key. If nothing was stored,
        // 0.0 stays behind, and the later cases still expect the default for that key.
        scores->store(c.key, original.value_or(engine::BoxValue(0.0)));
    }
}

// A single race drives the class chosen in the garage, named by its class code in the race, with
// that class's current car.
TEST_F(RaceSceneTest, ASingleRaceTakesTheChosenClassAndItsCurrentCar) {
    const struct {
        race::CarClass carClass;
        const char* code;
        const char* currentCarKey;
    } cases[] = {{race::CarClass::Midget, "s", "CurrentCar1"},
                 {race::CarClass::Modified, "m", "CurrentCar2"},
                 {race::CarClass::LateModel, "b", "CurrentCar3"},
                 {race::CarClass::Sprint, "", "CurrentCar4"}};
    for (const auto& c : cases) {
        // Car 7 differs from the default car 1, so a fallback cannot pass for a value that was
        // read.
        scores->store(c.currentCarKey, 7.0);
        game->g.carClass = c.carClass;
        const racing::RaceSettings s = racing::readRaceSettings(*game);
        EXPECT_EQ(s.setup.classCode, c.code) << c.currentCarKey;
        EXPECT_EQ(s.setup.carId, 7) << c.currentCarKey;
        // Back to 1 before the next class, so reading the wrong class's key would give 1 instead
        // of the expected 7.
        scores->store(c.currentCarKey, 1.0);
    }
}

// Championship races take laps in the range the championship settings screen offers (3 to 30);
// anything else stored reads as the first-run value.
TEST_F(RaceSceneTest, ChampionshipLapsKeepTheSettingsScreensRange) {
    game->g.mode = game::GameMode::Champ;
    // Both ends of the range are kept, and the values just outside fall back instead of being
    // clamped: in session 1, 31 laps become 8, not 30. The fallback depends on the session, 8 for
    // the first and 15 for the second.
    const struct {
        int session;
        double stored;
        int laps;
    } cases[] = {{1, 3, 3}, {1, 30, 30}, {1, 2, 8}, {1, 31, 8}, {1, 99, 8}, {1, 1, 8},
                 {2, 3, 3}, {2, 30, 30}, {2, 1, 15}, {2, 99, 15}};
    for (const auto& c : cases) {
        scores->store("ChampSession", static_cast<double>(c.session));
        scores->store(c.session == 1 ? "NoLapsChamp1" : "NoLapsChamp2", c.stored);
        EXPECT_EQ(racing::readRaceSettings(*game).setup.laps, c.laps) << "session " << c.session << " stored " << c.stored;
    }
}

TEST_F(RaceSceneTest, ABrokenBoxStillBuildsARace) {
    scores->store("TrackID", std::string("track seven"));
    scores->store("ButConfig", 42.0);
    scores->store("CurrentCar3", -5.0);
    auto& scene = openRace();
    EXPECT_EQ(scene.race().track(), 1);
    EXPECT_EQ(pictures("images/butturnl.png").size(), 1u);  // any layout number but 1 or 2 is layout 3
    // Building the scene is only half the test; it must also keep running on the replaced values.
    run(60);
}

TEST_F(RaceSceneTest, ControlLayoutsPlaceTheirButtons) {
    struct Case {
        double layout;
        float left, right, go, brake;
    };
    // The two layouts mirror each other: steering sits at 310 and 400 in layout 2 and at 80 and
    // 170 in layout 3, with go and brake on the other side and brake outermost in layout 2 only.
    for (const Case& c : {Case{2, 310, 400, 170, 80}, {3, 80, 170, 400, 310}}) {
        scores->store("ButConfig", c.layout);
        openRace();
        const std::pair<const char*, float> expected[] = {{"images/butturnl.png", c.left},
                                                          {"images/butturnr.png", c.right},
                                                          {"images/butgo.png", c.go},
                                                          {"images/butbrake.png", c.brake}};
        for (auto [path, x] : expected) {
            auto found = pictures(path);
            // ASSERT, because the next lines index the first picture and would read past an empty
            // vector.
            ASSERT_EQ(found.size(), 1u) << path;
            EXPECT_FLOAT_EQ(found[0]->x, x) << path << " layout " << c.layout;
            EXPECT_FLOAT_EQ(found[0]->y, 260) << path;
            EXPECT_FLOAT_EQ(found[0]->alpha, 0.6f) << path;
        }
        run(20);
    }
    // Layout 1 steers by touching the screen, so the arrow must be missing altogether, not merely
    // moved.
    scores->store("ButConfig", 1.0);
    openRace();
    EXPECT_TRUE(pictures("images/butturnl.png").empty());
}

// Stores no layout, so it also relies on layout 1 being the one a first run gets.
TEST_F(RaceSceneTest, LayoutOneSteersByTouchingEitherHalfOfTheScreen) {
    auto& scene = openRace();
    runUntilStarted(scene);
    run(20);
    rt->touch({7, engine::TouchPhase::Began, 400, 200});
    EXPECT_EQ(scene.race().player().steer(), 1);
    // The release carries the same touch id as the press. Steering has to return to 0 at once, as
    // no step runs between the event and the check.
    rt->touch({7, engine::TouchPhase::Ended, 400, 200});
    EXPECT_EQ(scene.race().player().steer(), 0);
    rt->touch({8, engine::TouchPhase::Began, 80, 200});
    EXPECT_EQ(scene.race().player().steer(), -1);
    rt->touch({8, engine::TouchPhase::Ended, 80, 200});
    EXPECT_EQ(scene.race().player().throttle(), 1);  // layout 1 accelerates by itself
}

TEST_F(RaceSceneTest, KeyboardSteersAndBrakesIgnoringKeyRepeats) {
    auto& scene = openRace();
    runUntilStarted(scene);
    rt->key(keyboardKey("Right", true));
    rt->step();
    rt->key(keyboardKey("Right", true, true));  // a held key repeats: the turn rate must keep building
    rt->step();
    EXPECT_EQ(scene.race().player().steer(), 1);
    EXPECT_GT(scene.race().player().rightTurnRate(), 3);
    rt->key(keyboardKey("Right", false));
    // Checked without a step in between: releasing the key must straighten the wheel in the event
    // itself, not on the next tick.
    EXPECT_EQ(scene.race().player().steer(), 0);
    rt->key(keyboardKey("Space", true));
    EXPECT_EQ(scene.race().player().throttle(), -1);
    rt->key(keyboardKey("Space", false));
    EXPECT_EQ(scene.race().player().throttle(), 0);  // keys drive the throttle, even with layout 1
}

TEST_F(RaceSceneTest, TheBackKeyPausesOnlyWhileTheClockRuns) {
    game->config.autopilot = true;
    auto& scene = openRace();
    // This press comes before the clock runs and must be ignored. The same key is sent again
    // below, once to pause and once to resume.
    rt->key({"back", true});
    EXPECT_FALSE(scene.race().paused());
    for (int i = 0; i < 30 * 60 && !scene.race().clockRunning(); ++i) rt->step();
    rt->key({"back", true});
    EXPECT_TRUE(scene.race().paused());
    EXPECT_FALSE(rt->audio().isPlaying(1));
    rt->key({"back", true});
    EXPECT_FALSE(scene.race().paused());
}

TEST_F(RaceSceneTest, AWholeRaceStoresItsRecordAndBestLapThenGoesToTheAdBreak) {
    game->config.autopilot = true;
    scores->store("NoLapsSingle", 3.0);
    scores->store("NoOppSingle", 4.0);
    scores->store("TrackID", 2.0);
    game->g.lastRace.raceTime = 1.0;  // left over from an earlier race
    auto& scene = openRace();
    // Opening a race must clear the previous result, otherwise a race left early would show the
    // old time on the result screens.
    EXPECT_FALSE(game->g.lastRace.raceTime);
    for (int i = 0; i < 30 * 240 && !scene.race().playerFinished(); ++i) rt->step();
    ASSERT_TRUE(scene.race().playerFinished());
    // Taken while the race is still the current scene; once the ad break opens, the clock is no
    // longer in the view. It is compared with the stored race time at the end.
    const std::string finalClock = clockText();
    for (int i = 0; i < 30 * 240 && scenes->currentName() == "game"; ++i) rt->step();
    ASSERT_EQ(scenes->currentName(), "ad");
    auto record = scores->text("singleresult");
    ASSERT_TRUE(record);
    // One field for each car: the player and the four opponents stored above.
    EXPECT_EQ(game::splitit(*record, ',').size(), 5u);
    EXPECT_EQ(game->g.ads.sceneAfterBreak, "results");
    EXPECT_EQ(game->g.lastRace.newBestLap, true);
    // A missing best lap reads as 0 and so fails the lower bound. The key ends in 2 because the
    // race ran on track 2.
    double best = scores->number("BestLap2").value_or(0);
    EXPECT_GT(best, 3);
    EXPECT_LT(best, 100);
    // The result screens show the time the clock stopped at and this race's best lap.
    ASSERT_TRUE(game->g.lastRace.raceTime);
    EXPECT_EQ(game::lapTimeText(*game->g.lastRace.raceTime), finalClock);
    EXPECT_EQ(game->g.lastRace.bestLap, best);
}

TEST_F(RaceSceneTest, LosingTheWindowFocusPausesTheRace) {
    game->config.autopilot = true;
    auto& scene = openRace();
    for (int i = 0; i < 30 * 60 && !scene.race().clockRunning(); ++i) rt->step();
    rt->focusChanged(false);
    EXPECT_TRUE(scene.race().paused());
    rt->focusChanged(true);
    EXPECT_TRUE(scene.race().paused());  // the player resumes on purpose
}

// No track is stored, so the race runs on track 1 and its best lap belongs to BestLap1. The stored
// 1.5 must survive, and the race must not announce a new best.
TEST_F(RaceSceneTest, AStoredBestLapIsReplacedOnlyByAFasterOne) {
    game->config.autopilot = true;
    scores->store("NoLapsSingle", 3.0);
    scores->store("NoOppSingle", 1.0);
    scores->store("BestLap1", 1.5);  // faster than any car can lap
    openRace();
    for (int i = 0; i < 30 * 240 && scenes->currentName() == "game"; ++i) rt->step();
    ASSERT_EQ(scenes->currentName(), "ad");
    EXPECT_EQ(scores->number("BestLap1"), 1.5);
    EXPECT_EQ(game->g.lastRace.newBestLap, false);
}

TEST_F(RaceSceneTest, PositionReadOutAlwaysMatchesThePlayersRowInTheStandings) {
    game->config.autopilot = true;
    scores->store("NoLapsSingle", 3.0);
    scores->store("NoOppSingle", 9.0);
    auto& scene = openRace();
    const race::Race& r = scene.race();
    // The helmet picture carries the car's id in its path, which ties it to the player's row. The
    // last match is the one followed below.
    auto helmet = pictures("images/helmet" + std::to_string(r.player().carId()) + ".png");
    ASSERT_FALSE(helmet.empty());
    int changes = 0, last = r.player().lap.myPosition;
    for (int i = 0; i < 30 * 240 && scenes->currentName() == "game"; ++i) {
        rt->step();
        // The step may have ended the race and changed the scene. The HUD lookups would then
        // search another scene, so the loop stops before reading anything.
        if (scenes->currentName() != "game") break;
        const int place = r.player().lap.myPosition;
        changes += place != last;
        last = place;
        ASSERT_EQ(hudText("Position: "), "Position: " + std::to_string(place)) << "tick " << i;
        // Rows are 20 apart and start at 120, so place 1 is at 120 and place 3 at 120 + 20 * 2 =
        // 160.
        ASSERT_FLOAT_EQ(helmet.back()->y, 120.0f + 20.0f * static_cast<float>(place - 1)) << "tick " << i;
    }
    // Without a change of place the comparisons above would hold even for a read-out that never
    // updates.
    EXPECT_GT(changes, 0) << "the race should see the player's place change";
}

TEST_F(RaceSceneTest, TimesShowTheirUnitAndTheBarStartsAtZeroPointZero) {
    game->config.autopilot = true;
    scores->store("NoLapsSingle", 3.0);
    scores->store("NoOppSingle", 1.0);
    auto& scene = openRace();
    EXPECT_EQ(hudText("Best Lap: "), "Best Lap: 0.0");
    EXPECT_EQ(hudText("Last Lap: "), "Last Lap: 0.0");
    EXPECT_EQ(clockText(), "0.0");
    for (int i = 0; i < 30 * 60 && !scene.race().clockRunning(); ++i) rt->step();
    run(30);
    EXPECT_EQ(hudText("Last Lap: "), "Last Lap: 0.0") << "the first crossing completes no lap";
    EXPECT_EQ(hudText("Best Lap: "), "Best Lap: 0.0");
    EXPECT_EQ(clockText(), scene.race().raceClock().text() + " s");
    for (int i = 0; i < 30 * 120 && !scene.race().lastLap(); ++i) rt->step();
    ASSERT_TRUE(scene.race().lastLap());
    EXPECT_EQ(hudText("Last Lap: "), "Last Lap: " + game::lapTimeText(*scene.race().lastLap()));
    EXPECT_EQ(hudText("Best Lap: "), "Best Lap: " + game::lapTimeText(scene.race().bestLap()));
    // The lines above use lapTimeText on both sides, so they would still agree if it lost the
    // unit. This one checks the literal ending.
    EXPECT_EQ(hudText("Last Lap: ").substr(hudText("Last Lap: ").size() - 2), " s");
}

TEST_F(RaceSceneTest, AChampionshipCarHoldingThePlayersNewNumberTakesThePlayersOldOne) {
    struct Case {
        const char* what;
        double carNumber;
        int car3Number;  // car 3 was drawn number 7 at set-up; the player's car 5 got 5
    };
    // The player's car 5 starts with number 5. When the player picks 7, car 3 gives it up and gets
    // 5 in exchange; when the player picks 60, nobody has to change.
    const Case cases[] = {{"number unchanged", 5, 7},
                          {"changed to car 3's number", 7, 5},
                          {"changed to a number no car holds", 60, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game->g.mode = game::GameMode::Champ;
        scores->store("ChampCarType", std::string("b"));
        scores->store("ChampCar", 5.0);
        scores->store("ChampTrack", 1.0);
        scores->store("ChampSession", 2.0);
        scores->store("ChampHeats", std::string("1,2,3,4,5,6,7,8,9,10,11,12"));
        // The position in the list is the car's id: the third entry gives car 3 number 7, the
        // fifth gives car 5 number 5.
        scores->store("ChampNumbers", std::string("11,12,7,14,5,16,17,18,19,20,21,22"));
        scores->store("CarNumber", c.carNumber);
        auto& scene = openRace();
        // Starts with the player's number and gathers the others. A set drops duplicates, so its
        // size reaches the number of computer cars plus one only if no number occurs twice.
        std::set<int> numbers = {static_cast<int>(c.carNumber)};
        for (const auto& car : scene.race().computers()) {
            EXPECT_NE(car->raceNumber(), c.carNumber) << "car " << car->myColor();
            numbers.insert(car->raceNumber());
            if (car->myColor() == 3) {
                EXPECT_EQ(car->raceNumber(), c.car3Number);
            }
        }
        EXPECT_EQ(numbers.size(), scene.race().computers().size() + 1) << "no two cars share a number";
        run(5);
    }
}

// The camera leads the car by where it is going: the car is drawn behind the middle of the
// screen, against its direction of travel; with CameraLead off it stays in the middle.
TEST_F(RaceSceneTest, TheCameraLooksAheadOfTheCarUnlessToldNotTo) {
    game->config.autopilot = true;
    engine::Point middle;  // where the car stays without the lead
    // The run without the lead must come first, because it records the middle that the second run
    // measures against.
    for (bool lead : {false, true}) {
        scores->store("CameraLead", lead);
        auto& scene = openRace();
        runUntilStarted(scene);
        for (int tick = 0; tick < 90; ++tick) {
            rt->step();
            const engine::Point car = scene.trackView().playerOnScreen();
            if (!lead) {
                if (tick == 0) middle = car;
                EXPECT_NEAR(car.x, middle.x, 0.01);
                EXPECT_NEAR(car.y, middle.y, 0.01);
            }
        }
        if (!lead) continue;
        const engine::Point car = scene.trackView().playerOnScreen();
        const race::Vec2 velocity = scene.race().player().velocity();
        // Projects the car's offset from the middle onto its direction of travel and flips the
        // sign, so behind is positive. Moving at (100, 0) and drawn 40 to the left gives -(-40 *
        // 100) / 100 = 40. The car must be moving, since a zero velocity would divide by zero.
        const double behind = -((car.x - middle.x) * velocity.x + (car.y - middle.y) * velocity.y) / race::length(velocity);
        EXPECT_GT(behind, 20) << "drawn at " << car.x << ", " << car.y;
        EXPECT_LT(std::hypot(car.x - middle.x, car.y - middle.y), 90);
    }
}

// The standings fade out while the player's car is drawn under them and come back after.
TEST_F(RaceSceneTest, TheStandingsMakeWayForTheCarUnderThem) {
    scores->store("NoOppSingle", 7.0);
    auto& scene = openRace();
    racing::RaceHud& hud = scene.hud();
    std::vector<std::shared_ptr<engine::Text>> first;
    collectAll<engine::Text>(*scene.view(), [](const engine::Text& t) { return t.text() == "1st: "; }, first);
    ASSERT_EQ(first.size(), 1u);
    // The "1st: " label is used only to find its parent, the group whose alpha fades as a whole.
    const engine::DisplayObject& standings = *first[0]->parent();
    struct Step {
        engine::Point car;
        int ticks;
        float alpha;
    };
    // Each step continues from the alpha the one before left, so their order matters. Alpha moves
    // by 0.1 a call between 0.2 and 1: two calls give 0.8, ten more stop at 0.2, three calls away
    // from the standings return to 0.5. The last two positions place the right edge of the covered
    // area between x 110 and 130.
    for (const Step& step : {Step{{40, 180}, 2, 0.8f}, Step{{40, 180}, 10, 0.2f}, Step{{240, 160}, 3, 0.5f},
                             Step{{240, 160}, 10, 1.0f}, Step{{110, 280}, 10, 0.2f}, Step{{130, 280}, 10, 1.0f}}) {
        for (int i = 0; i < step.ticks; ++i) hud.fadeStandingsOver(step.car);
        EXPECT_NEAR(standings.alpha, step.alpha, 1e-4) << "car at " << step.car.x << ", " << step.car.y;
    }
}
