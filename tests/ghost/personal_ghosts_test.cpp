// The player's own best run on each track: kept only when it is faster, read back after a
// restart, given up when its file is damaged, listed in My Ghosts and raced from there.
#include "ghost/personal_ghosts.h"

#include <gtest/gtest.h>

#include <fstream>

#include "ghost/online_race_scene.h"
#include "tests/ghost/real_ghost.h"
#include "tests/race/recorded_runs.h"

#include "../app/display_search.h"
#include "../app/game_fixture.h"

namespace {

// Takes the bytes as they are, with no newline translation. A file that can't be opened gives an
// empty string, not an error, so a comparison proves something only where the file is known to
// exist.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Swaps the first occurrence only. Text that isn't found fails the test, because a row of damage
// that changed nothing would otherwise test a whole file; the second check then keeps replace from
// throwing on npos.
std::string replaced(std::string text, const std::string& what, const std::string& with) {
    const size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

// Real runs of car 5, a modified, from spot 2 (a challenger takes spot 1) on track 4: the
// autopilot's and two players' who react late, ever slower.
const ghost::PersonalGhost& fastRun() { return ghostfixture::realGhost(4, 2, 2, 5); }
const ghost::PersonalGhost& slowRun() { return ghostfixture::realGhost(4, 2, 2, 5, 3); }
const ghost::PersonalGhost& slowerRun() { return ghostfixture::realGhost(4, 2, 2, 5, 6); }

}  // namespace

TEST(PersonalGhosts, AGhostGivesWayOnlyToAFasterRunOrWhenItsFileIsDamaged) {
    // Each Kept and Slower below rests on this strict order of times, so it is asserted before
    // anything is written.
    ASSERT_LT(fastRun().ticks, slowRun().ticks);
    ASSERT_LT(slowRun().ticks, slowerRun().ticks);
    TempDir dir;
    std::string error;
    ASSERT_EQ(ghost::keepIfFastest(dir.path(), slowRun(), error), ghost::KeepResult::Kept) << error;
    // The bytes after the first keep; comparing them again after the two refusals shows that
    // neither a slower run nor a tie rewrote the file.
    const std::string kept = readFile(ghost::personalGhostFile(dir.path(), 4));
    EXPECT_EQ(ghost::keepIfFastest(dir.path(), slowerRun(), error), ghost::KeepResult::Slower);
    EXPECT_EQ(ghost::keepIfFastest(dir.path(), slowRun(), error), ghost::KeepResult::Slower) << "a tie keeps the first";
    EXPECT_EQ(readFile(ghost::personalGhostFile(dir.path(), 4)), kept);
    ASSERT_EQ(ghost::keepIfFastest(dir.path(), fastRun(), error), ghost::KeepResult::Kept) << error;
    const auto back = ghost::loadPersonalGhost(dir.path(), 4);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ticks, fastRun().ticks);
    EXPECT_EQ(back->carClass, 2);
    EXPECT_EQ(back->carId, 5);
    EXPECT_EQ(back->carNumber, 33);
    EXPECT_EQ(back->startSpot, 2);
    EXPECT_EQ(race::recordingText(back->recording), race::recordingText(fastRun().recording));
    // The ghost is written to a .part file beside the real one, and none may remain once a keep
    // has succeeded.
    EXPECT_FALSE(std::filesystem::exists(ghost::personalGhostFile(dir.path(), 4).string() + ".part"));

    // However a file is damaged, it counts as no ghost, and the next finished run, slow as it
    // may be, takes its place.
    const std::string whole = readFile(ghost::personalGhostFile(dir.path(), 4));
    // The time exactly as it stands in the file, key included, so that the edits below change this
    // field and no other digits.
    const std::string ticks = "\"ticks\":" + std::to_string(fastRun().ticks);
    // Each edited row differs from the good file in one respect, so one check alone has to catch
    // it. The -99,-99,0 row puts a well-formed sample of three numbers in front, which parses but
    // is no possible drive. The times one tick under and one tick over show that the stored time
    // must match the recording exactly, not merely come close.
    const std::pair<const char*, std::string> damaged[] = {
        {"cut short", whole.substr(0, whole.size() / 2)},
        {"empty", ""},
        {"not JSON", "myghost"},
        {"another track's", replaced(whole, "\"track\":4", "\"track\":7")},
        {"a broken recording", replaced(whole, "\"recording\":\"", "\"recording\":\"x")},
        {"a run no car could drive", replaced(whole, "\"recording\":\"", "\"recording\":\"-99,-99,0,")},
        {"from the other spot", replaced(whole, "\"startSpot\":2", "\"startSpot\":1")},
        {"a time of nought", replaced(whole, ticks, "\"ticks\":0")},
        {"a time one tick under the run's", replaced(whole, ticks, "\"ticks\":" + std::to_string(fastRun().ticks - 1))},
        {"a time far under the run's", replaced(whole, ticks, "\"ticks\":1500")},
        {"a time over the run's", replaced(whole, ticks, "\"ticks\":" + std::to_string(fastRun().ticks + 1))},
    };
    for (const auto& [what, text] : damaged) {
        SCOPED_TRACE(what);
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the load below reads it.
        std::ofstream(ghost::personalGhostFile(dir.path(), 4), std::ios::binary | std::ios::trunc) << text;
        EXPECT_FALSE(ghost::loadPersonalGhost(dir.path(), 4));
        EXPECT_TRUE(ghost::personalGhosts(dir.path()).empty());
        // The slowest of the three runs is offered on purpose: a file claiming 0 or 1500 ticks
        // would beat it if its time were still compared, so Kept shows that the damaged file has
        // no say.
        EXPECT_EQ(ghost::keepIfFastest(dir.path(), slowerRun(), error), ghost::KeepResult::Kept) << error;
        ASSERT_TRUE(ghost::loadPersonalGhost(dir.path(), 4));
        EXPECT_EQ(ghost::loadPersonalGhost(dir.path(), 4)->ticks, slowerRun().ticks);
        // With a readable ghost in place again the usual rule is back: the fast run beats the
        // slower one just kept.
        ASSERT_EQ(ghost::keepIfFastest(dir.path(), fastRun(), error), ghost::KeepResult::Kept) << error;
    }
}

namespace {

class PersonalGhostRaces : public GameFixture {
protected:
    // The autopilot is switched on after the base set-up because that is what makes the game
    // object; restart comes through here too, so the restarted game has it as well.
    void SetUp() override {
        GameFixture::SetUp();
        game->config.autopilot = true;
    }
    // Ends this run of the game and starts another on the same data folder.
    void restart() {
        game.reset();
        rt.reset();
        scores.reset();
        SetUp();
    }
    // A whole create-mode race on `track` in car `carId` of class `carClass`, to the ad break.
    void createRace(int track, int carClass, int carId) {
        // Track, class and car reach the race through these stored values, so they and the create
        // flag have to be set before the scene is opened.
        scores->store("TrackID", static_cast<double>(track));
        scores->store("MultiCarType", static_cast<double>(carClass));
        scores->store("MultiCar", static_cast<double>(carId));
        game->g.online.createRace = true;
        scenes->gotoScene("game2");
        runToTheAdBreak();
    }
    // Gives up after 12000 steps, so a race that never ends fails instead of hanging. The fatal
    // assertion leaves only this helper; the calling test carries on.
    void runToTheAdBreak() {
        for (int i = 0; i < 30 * 400 && scenes->currentName() == "game2"; ++i) rt->step();
        ASSERT_EQ(scenes->currentName(), "ad");
    }
    std::string ghostFile(int track) const { return readFile(ghost::personalGhostFile(config.dataDir, track)); }
    size_t shown(const std::string& path) { return imagesWithPath(*scenes->current()->view(), path).size(); }
};

}  // namespace

TEST_F(PersonalGhostRaces, TheFastestRunOnATrackIsKeptListedAfterARestartAndRacedAsYou) {
    createRace(3, 1, 1);  // the slowest midget car
    EXPECT_TRUE(game->g.online.newPersonalGhost);
    const auto slow = ghost::loadPersonalGhost(config.dataDir, 3);
    ASSERT_TRUE(slow);
    EXPECT_EQ(slow->carClass, 1);
    EXPECT_EQ(race::recordingText(slow->recording), readFile(config.dataDir / "data.txt"));

    createRace(3, 4, 12);  // the fastest sprint car
    EXPECT_TRUE(game->g.online.newPersonalGhost);
    const std::string fast = ghostFile(3);
    // The first ghost was loaded before its file was replaced and still holds the old time, which
    // makes this comparison possible.
    ASSERT_LT(ghost::loadPersonalGhost(config.dataDir, 3)->ticks, slow->ticks);

    createRace(3, 1, 1);
    EXPECT_FALSE(game->g.online.newPersonalGhost);
    EXPECT_EQ(ghostFile(3), fast) << "a slower run leaves the ghost alone";

    // Cut off in mid-key, yet claiming a time of one tick that no run could beat: the new run can
    // be kept only if the file is rejected as a whole.
    std::ofstream(ghost::personalGhostFile(config.dataDir, 5)) << R"({"track":5,"ticks":1,"recor)";
    createRace(5, 1, 1);
    EXPECT_TRUE(game->g.online.newPersonalGhost) << "a damaged ghost gives way to the next finished run";
    ASSERT_TRUE(ghost::loadPersonalGhost(config.dataDir, 5));

    restart();
    scenes->gotoScene("myghosts");
    run(30);
    for (int track = 1; track <= 10; ++track)
        EXPECT_EQ(shown("images/speedway" + std::to_string(track) + ".png"), track == 3 || track == 5 ? 1u : 0u)
            << "track " << track;
    // Car 12 is the winner on track 3 and midget car 1 the run on track 5. Car 1 also drove track
    // 3 first, so a second midget picture would mean that its beaten run was still listed.
    EXPECT_EQ(shown("images/sprint12.png"), 1u);
    EXPECT_EQ(shown("images/midg1.png"), 1u);

    rt->tap(124, 116);  // the first row: track 3
    run(40);
    ASSERT_EQ(scenes->currentName(), "multiracesettings");
    EXPECT_EQ(game->g.challenge.ghostName, "You");
    EXPECT_TRUE(game->g.challenge.ownGhost);
    EXPECT_EQ(game->g.online.createRace, false);
    EXPECT_EQ(scores->number("TrackID"), 3);
    EXPECT_EQ(game->g.challenge.carId, 12);
    // The run was made from spot 1, so the challenger is given the other one, spot 2.
    EXPECT_EQ(game->g.challenge.playerSpot, 2) << "the ghost starts where its run started";

    scenes->gotoScene("game2");
    auto* challenge = dynamic_cast<ghost::OnlineRaceScene*>(scenes->current());
    ASSERT_TRUE(challenge);
    EXPECT_FALSE(challenge->createMode());
    ASSERT_TRUE(challenge->liveGap());
    std::vector<std::shared_ptr<engine::Text>> tags;
    collectAll<engine::Text>(*challenge->view(), [](const engine::Text& text) { return text.text() == "You"; }, tags);
    EXPECT_EQ(tags.size(), 1u) << "the name over the recorded car";
    runToTheAdBreak();
    EXPECT_EQ(game->g.ads.sceneAfterBreak, "multiresults");
}
