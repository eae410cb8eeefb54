// Watching a recorded race: the recorded car alone, moved along its recording at the chosen
// speed, with the race's own lap count and time.
#include "ghost/watch_race_scene.h"

#include <gtest/gtest.h>

#include "engine/alert.h"
#include "network/idle_timer.h"
#include "game/text_functions.h"
#include "race/online_run.h"
#include "race/race_clock.h"
#include "race/track_world.h"

#include "../app/display_search.h"
#include "../app/game_fixture.h"
#include "online_runs.h"

namespace {

class WatchRaceTest : public GameFixture {
protected:
    // Fills in the challenge as if a race had been chosen from the search list, then opens the
    // scene, which needs all of it in place. Track 2 and car 9 must agree with the run the tests
    // record. The result is null if the game ended up in another scene, so callers assert it.
    ghost::WatchRaceScene* watch(const race::Recording& recording, const std::string& ghostName = "Ann",
                                 bool ownGhost = false) {
        scores->store("TrackID", 2.0);
        game->g.challenge.recording = recording;
        game->g.challenge.carId = 9;
        game->g.challenge.carClass = race::CarClass::LateModel;
        game->g.challenge.carNumber = 42;
        game->g.challenge.playerSpot = 2;  // the challenger's spot: the recorded car raced from spot 1
        game->g.challenge.ghostName = ghostName;
        game->g.challenge.ownGhost = ownGhost;
        game->g.challenge.backScene = "searchrace";
        scenes->gotoScene("watchrace");
        return dynamic_cast<ghost::WatchRaceScene*>(scenes->current());
    }
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test. No match gives an empty string.
    std::string textStartingWith(const std::string& start) {
        std::vector<std::shared_ptr<engine::Text>> found;
        collectAll<engine::Text>(*scenes->current()->view(),
                                 [&](const engine::Text& text) { return text.text().rfind(start, 0) == 0; }, found);
        return found.empty() ? "" : found.front()->text();
    }
};

}  // namespace

TEST_F(WatchRaceTest, TheRecordedCarFollowsItsRecordingAtTheChosenSpeed) {
    const ghost_test::RecordedRun recorded = ghost_test::recordedRun(2, "b", 9);
    auto* scene = watch(recorded.recording);
    ASSERT_TRUE(scene);
    // The expected poses, worked out from the recording apart from the scene: index k is where the
    // car stands after tick k + 1.
    const auto path = ghost::recordedPath(recorded.recording, {2, 1, race::CarClass::LateModel});
    EXPECT_EQ(scene->carPose().at, race::TrackWorld::onlineSpot(2, 1));
    EXPECT_FALSE(textStartingWith("Watching Ann").empty());

    // 1x, 2x, 0.5x (between two ticks of the recording), paused, then 1x again.
    struct Step {
        float x;  // where the button stands
        int frames;
        double watched;
    };
    // Watched ticks add up as frames times speed: 30 at 1x make 30, 30 at 2x bring 90, and 31 at
    // 0.5x bring 105.5, the odd frame leaving half a tick. The pause button at 50 holds that value
    // for 30 frames; its second tap resumes without running a frame, and 30 more at 1x reach
    // 135.5.
    for (const Step& step : {Step{166, 30, 30}, Step{220, 30, 90}, Step{112, 31, 105.5}, Step{50, 30, 105.5},
                             Step{50, 0, 105.5}, Step{166, 30, 135.5}}) {
        rt->tap(step.x, 296);
        run(step.frames);
        SCOPED_TRACE(step.watched);
        ASSERT_DOUBLE_EQ(scene->watchedTicks(), step.watched);
    }
    EXPECT_FALSE(scene->paused());
    // At 135.5 ticks the car is halfway between ticks 135 and 136, which are indices 134 and 135
    // of the path.
    const race::Pose between = racing::poseBetween({path[134].at, path[134].heading}, {path[135].at, path[135].heading}, 0.5f);
    EXPECT_EQ(scene->carPose().at, between.at);
    EXPECT_DOUBLE_EQ(scene->carPose().heading, between.heading);

    rt->key({"p", true});
    run(10);
    EXPECT_TRUE(scene->paused()) << "P pauses";
    // The second P undoes the pause; without it the loop below would run out of steps with the
    // watched time standing still.
    rt->key({"p", true});
    rt->key({"3", true});
    run(1);
    EXPECT_EQ(scene->speed(), 2) << "3 is the fastest speed";
    for (int i = 0; i < 30 * 200 && scene->watchedTicks() < static_cast<double>(path.size()); ++i) rt->step();
    // Ten frames past the end of the path, to show that the car stays on its last pose and the
    // lookup does not run beyond it.
    run(10);
    EXPECT_EQ(scene->carPose().at, path.back().at) << "the car stops where its recording ends";
    EXPECT_EQ(textStartingWith("Lap: "), "Lap: 10/10");
    // The time shown must be the race's own, counted from the first line crossing to the finish,
    // and not the watched ticks, which also include the run-up to the line and the roll after it.
    EXPECT_EQ(textStartingWith("Finished: "),
              "Finished: " + game::lapTimeText(race::RaceClock::valueAfter(recorded.raceTicks)));

    rt->tap(414, 296);  // Race it
    run(40);
    EXPECT_EQ(scenes->currentName(), "multiracesettings");
}

// The top bar says whose race is watched; only the player's own personal ghost reads as theirs,
// whatever name another player took.
TEST_F(WatchRaceTest, TheTopBarSaysWhoseRaceIsWatched) {
    const ghost_test::RecordedRun recorded = ghost_test::recordedRun(2, "b", 9);
    // The two rows named You differ only in the ownGhost flag, so the flag and not the name has to
    // choose the wording.
    const struct {
        const char* name;
        bool ownGhost;
        const char* shown;
    } cases[] = {{"Ann", false, "Watching Ann"},
                 {"You", false, "Watching You"},
                 {"You", true, "Watching your ghost"},
                 {"", false, "Watching the race"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(watch(recorded.recording, c.name, c.ownGhost)) << c.shown;
        EXPECT_EQ(textStartingWith("Watching"), c.shown);
    }
}

TEST_F(WatchRaceTest, BackLeadsToWhereTheRaceWasChosenAndADamagedRaceIsRefused) {
    const ghost_test::RecordedRun recorded = ghost_test::recordedRun(2, "b", 9);
    ASSERT_TRUE(watch(recorded.recording));
    EXPECT_FALSE(network::idleTimerOn()) << "the screen stays awake while the race is watched";
    rt->key({"back", true});
    run(40);
    EXPECT_EQ(scenes->currentName(), "searchrace");
    EXPECT_TRUE(network::idleTimerOn());

    // With no recording the scene must turn the player away at once: no frame is run between
    // opening it and finding the game in the multi scene with the alert up.
    game->g.challenge.recording.reset();
    scenes->gotoScene("watchrace");
    EXPECT_EQ(scenes->currentName(), "multi");
    EXPECT_EQ(engine::shownAlertTitle(*rt), "Race Error");
}
