#include "ghost/online_race_scene.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "game/text_functions.h"
#include "engine/alert.h"
#include "network/idle_timer.h"
#include "ghost/personal_ghosts.h"

#include "../app/display_search.h"
#include "../app/game_fixture.h"
#include "online_runs.h"

namespace {

// A file that cannot be opened reads as an empty string, so a caller that needs the file has to
// check for that. Binary mode keeps the bytes as they are on disk.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class OnlineRaceSceneTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game->config.autopilot = true;
    }
    std::filesystem::path dataFile() const { return config.dataDir / "data.txt"; }
    ghost::OnlineRaceScene* openRace() {
        scenes->gotoScene("game2");
        return dynamic_cast<ghost::OnlineRaceScene*>(scenes->current());
    }
    void challenge(const race::Recording& recording, int otherCar, int side) {
        game->g.online.createRace = false;
        game->g.challenge.recording = recording;
        game->g.challenge.carId = otherCar;
        game->g.challenge.playerSpot = side;
        game->g.challenge.carClass = race::CarClass::LateModel;
        game->g.challenge.carNumber = 42;
    }
    // Runs the race until the player has finished; false when that never comes.
    bool runToFinish(const ghost::OnlineRaceScene& scene) {
        for (int i = 0; i < 30 * 300 && !scene.race().playerFinished(); ++i) rt->step();
        return scene.race().playerFinished();
    }
    void runWhileRacing() {
        for (int i = 0; i < 30 * 10 && scenes->currentName() == "game2"; ++i) rt->step();
    }
    // Once the race clock runs, pauses with the back key and taps End race on the pause panel.
    void endFromThePausePanel(const ghost::OnlineRaceScene& scene) {
        for (int i = 0; i < 30 * 60 && !scene.race().clockRunning(); ++i) rt->step();
        rt->key({"back", true});
        run(20);
        rt->tap(340, 270);  // End race
        run(20);
    }
    std::vector<std::shared_ptr<engine::Image>> pictures(const std::string& path) {
        return imagesWithPath(*scenes->current()->view(), path);
    }
};

}  // namespace

TEST_F(OnlineRaceSceneTest, CreateModeRacesAloneFromSpotOneAndHandsOverToPublishing) {
    scores->store("MultiCarType", 2.0);
    scores->store("MultiCar", 5.0);
    scores->store("TrackID", 6.0);
    game->g.online.createRace = true;
    game->g.challenge.playerSpot = 2;  // left over from an earlier challenge
    game->g.challenge.carId = 9;
    auto* scene = openRace();
    ASSERT_TRUE(scene);
    EXPECT_TRUE(scene->createMode());
    EXPECT_EQ(game->g.carClass, race::CarClass::Modified);
    EXPECT_EQ(game->g.challenge.playerSpot, 1);
    EXPECT_EQ(game->g.challenge.carId, 1);
    EXPECT_EQ(game->g.challenge.carClass, race::CarClass::Midget);
    EXPECT_EQ(game->g.challenge.carNumber, 1);
    const race::Race& r = scene->race();
    EXPECT_EQ(r.player().carId(), 5);
    EXPECT_NEAR(r.player().position().x, 1200, 1e-3);
    EXPECT_NEAR(r.player().position().y, 160, 1e-3);  // track 6
    EXPECT_EQ(r.player().lap.myPosition, 1);
    ASSERT_EQ(pictures("images/numbers/s/1.png").size(), 1u);  // the hidden recorded car's plate
    EXPECT_FALSE(pictures("images/numbers/s/1.png")[0]->isVisible);
    EXPECT_FALSE(pictures("images/helmet5.png")[0]->isVisible);

    run(140);  // the standing start: nothing moves and nothing is recorded before 5 seconds
    EXPECT_FALSE(r.started());
    EXPECT_NEAR(r.player().position().x, 1200, 1e-3);
    EXPECT_EQ(scene->recordingFile().samples(), 0);

    ASSERT_TRUE(runToFinish(*scene));
    ASSERT_TRUE(game->g.online.finalTime);
    EXPECT_NEAR(*game->g.online.finalTime, race::RaceClock::valueAfter(r.lineTicks(0).back()), 1e-9);
    runWhileRacing();
    ASSERT_EQ(scenes->currentName(), "ad");
    EXPECT_EQ(scores->text("multiresult"), "me,op");
    EXPECT_EQ(game->g.ads.sceneAfterBreak, "upload");
    EXPECT_EQ(game->g.lastRace.newBestLap, true);
    EXPECT_LT(scores->number("BestLap6").value_or(10000), 100);
    std::string error;
    auto written = race::loadRecording(dataFile(), error);
    ASSERT_TRUE(written) << error;
    EXPECT_GT(written->samples.size(), 500u);
}

TEST_F(OnlineRaceSceneTest, AChallengeReplaysTheDownloadedRaceAndPausingFreezesIt) {
    const race::Recording downloaded = ghost_test::recordedRun(2, "b", 9).recording;
    scores->store("MultiCarType", 3.0);
    scores->store("MultiCar", 1.0);  // the slowest late model: the recorded car 9 wins
    scores->store("TrackID", 2.0);
    challenge(downloaded, 9, 2);
    std::ofstream(dataFile()) << "the player's earlier run";
    auto* scene = openRace();
    ASSERT_TRUE(scene);
    EXPECT_FALSE(scene->createMode());
    const race::Race& r = scene->race();
    EXPECT_NEAR(r.player().position().y, 265, 1e-3);  // spot 2, 80 below spot 1
    EXPECT_EQ(r.player().lap.myPosition, 2);
    const race::ComputerCar& recorded = *r.computers().front();
    EXPECT_NEAR(recorded.position().y, 185, 1e-3);
    ASSERT_EQ(pictures("images/numbers/42.png").size(), 1u);
    EXPECT_TRUE(pictures("images/numbers/42.png")[0]->isVisible);
    EXPECT_EQ(pictures("images/helmet9.png").size(), 1u);

    for (int i = 0; i < 30 * 60 && !r.clockRunning(); ++i) rt->step();
    ASSERT_TRUE(r.clockRunning());
    rt->key({"back", true});
    ASSERT_TRUE(r.paused());
    const race::Vec2 frozen = recorded.position();
    const int replayed = scene->run().replay()->ticks();
    const int samples = scene->recordingFile().samples();
    run(60);
    EXPECT_EQ(recorded.position(), frozen);
    EXPECT_EQ(scene->run().replay()->ticks(), replayed);
    EXPECT_EQ(scene->recordingFile().samples(), samples);
    rt->key({"back", true});
    run(30);
    EXPECT_EQ(scene->run().replay()->ticks(), replayed + 30);

    ASSERT_TRUE(runToFinish(*scene));
    runWhileRacing();
    ASSERT_EQ(scenes->currentName(), "ad");
    EXPECT_EQ(scores->text("multiresult"), "9,me");
    EXPECT_EQ(game->g.ads.sceneAfterBreak, "multiresults");
    std::string error;
    auto own = race::loadRecording(dataFile(), error);  // the challenger's own run, not the download
    ASSERT_TRUE(own) << error;
    EXPECT_NE(race::recordingText(*own), race::recordingText(downloaded));
}

TEST_F(OnlineRaceSceneTest, EndingTheRaceFromThePausePanelClosesTheRecording) {
    scores->store("Coins", 50.0);
    game->g.online.createRace = true;
    auto* scene = openRace();
    ASSERT_TRUE(scene);
    endFromThePausePanel(*scene);
    EXPECT_EQ(scenes->currentName(), "menu");
    const std::string text = readFile(dataFile());
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '/');
    std::string error;
    EXPECT_TRUE(race::parseRecordingText(text, error)) << error;
    EXPECT_FALSE(scores->contains("multiresult"));
    EXPECT_EQ(scores->number("Coins"), 50);
}

// A downloaded race that cannot be raced never starts: the alert leads back to the lobby, and
// the box, the player's last recording and the session stay as they were.
TEST_F(OnlineRaceSceneTest, ABadDownloadedRaceIsRefusedAndChangesNothing) {
    const race::Recording good = ghost_test::recordedRun(1, "", 3).recording;
    const std::pair<const char*, std::function<void(game::SessionGlobals&)>> cases[] = {
        {"nothing downloaded", [](game::SessionGlobals& g) { g.challenge.recording.reset(); }},
        {"no such car", [](game::SessionGlobals& g) { g.challenge.carId = 13; }},
        {"no such race number", [](game::SessionGlobals& g) { g.challenge.carNumber = 0; }},
    };
    std::ofstream(dataFile()) << "kept";
    for (const auto& [name, spoil] : cases) {
        challenge(good, 4, 2);
        spoil(game->g);
        game->g.carClass = race::CarClass::LateModel;
        const auto box = scores->all();
        EXPECT_EQ(openRace(), nullptr) << name;
        EXPECT_EQ(scenes->currentName(), "multi") << name;
        EXPECT_EQ(engine::shownAlertTitle(*rt), "Race Error") << name;
        EXPECT_EQ(readFile(dataFile()), "kept") << name;
        EXPECT_EQ(scores->all(), box) << name;
        EXPECT_EQ(game->g.carClass, race::CarClass::LateModel) << name;
        run(30);
        auto ok = engine::alertButtonCentre(*rt, 1);
        ASSERT_TRUE(ok) << name;
        rt->tap(ok->x, ok->y);
        run(30);
        EXPECT_FALSE(engine::alertShown(*rt)) << name;
    }
}

// The download switches the idle timer off for the race; however the challenge ends (or is not
// raced after all), it comes back on, so the screen saver works again for the rest of the run.
TEST_F(OnlineRaceSceneTest, TheIdleTimerComesBackOnHoweverAChallengeEnds) {
    const race::Recording downloaded = ghost_test::recordedRun(1, "b", 9).recording;
    const std::pair<const char*, std::function<void()>> endings[] = {
        {"raced to the finish",
         [this] {
             auto* scene = openRace();
             ASSERT_TRUE(scene);
             ASSERT_TRUE(runToFinish(*scene));
             runWhileRacing();
             EXPECT_EQ(scenes->currentName(), "ad");
         }},
        {"ended from the pause panel",
         [this] {
             auto* scene = openRace();
             ASSERT_TRUE(scene);
             endFromThePausePanel(*scene);
             EXPECT_EQ(scenes->currentName(), "menu");
         }},
        {"left on the race settings before the start",
         [this] {
             game->g.challenge.backScene = "multi";
             scenes->gotoScene("multiracesettings");
             run(20);
             rt->key({"back", true});
             run(20);
             EXPECT_EQ(scenes->currentName(), "multi");
         }},
        {"refused as damaged",
         [this] {
             game->g.challenge.carId = 13;
             EXPECT_EQ(openRace(), nullptr);
         }},
    };
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        challenge(downloaded, 9, 2);
        network::setIdleTimer(*rt, false);  // as the download screen leaves it
        end();
        EXPECT_TRUE(network::idleTimerOn());
        run(30);
    }
}

// A held steering key turns the car while it is held and stops it within a tick of its release,
// as the recorded run shows; a short hold still turns.
TEST_F(OnlineRaceSceneTest, AHeldKeyStopsTurningOnItsReleaseInTheRecordedRun) {
    game->config.autopilot = false;
    struct Hold {
        int ticks;
        int mostTurningTicks;  // the hold and one tick after it
    };
    for (Hold hold : {Hold{4, 5}, Hold{8, 9}, Hold{20, 21}, Hold{50, 51}}) {
        game->g.online.createRace = true;
        auto* scene = openRace();
        ASSERT_TRUE(scene);
        for (int i = 0; i < 30 * 10 && !scene->race().started(); ++i) rt->step();
        run(15);
        engine::KeyEvent key;
        ASSERT_TRUE(engine::keyboardEvent("Left", true, false, key));
        rt->key(key);
        run(hold.ticks);
        ASSERT_TRUE(engine::keyboardEvent("Left", false, false, key));
        rt->key(key);
        run(20);
        rt->key({"back", true});
        run(20);
        rt->tap(340, 270);  // End race
        run(20);
        std::string error;
        auto recording = race::loadRecording(dataFile(), error);
        ASSERT_TRUE(recording) << error;
        const auto& samples = recording->samples;
        // Counted from the first turn to eight ticks after the release: long enough to see any
        // run-on, short enough that the car, accelerating by itself in layout 1, meets no wall.
        std::size_t first = 1;
        while (first < samples.size() && samples[first].heading == samples[first - 1].heading) ++first;
        const std::size_t end = std::min(samples.size(), first + static_cast<std::size_t>(hold.ticks) + 8);
        int turning = 0;
        for (std::size_t i = first; i < end; ++i)
            if (samples[i].heading != samples[i - 1].heading) ++turning;
        EXPECT_GE(turning, 1) << hold.ticks << "-tick hold";
        EXPECT_LE(turning, hold.mostTurningTicks) << hold.ticks << "-tick hold";
        EXPECT_GT(std::fabs(samples.back().heading - samples.front().heading), 3 * hold.ticks) << hold.ticks << "-tick hold";
    }
}

// Against a recording of the same car in the same colours, the recorded car and its helmet in the
// standings are see-through; the player's own car, plate and helmet are not.
TEST_F(OnlineRaceSceneTest, TheRecordedCarIsDrawnAsAGhost) {
    const race::Recording downloaded = ghost_test::recordedRun(2, "b", 7).recording;
    scores->store("MultiCarType", 3.0);
    scores->store("MultiCar", 7.0);
    scores->store("TrackID", 2.0);
    challenge(downloaded, 7, 2);
    auto* scene = openRace();
    ASSERT_TRUE(scene);
    run(30 * 7);
    std::vector<std::shared_ptr<engine::Sprite>> cars;
    collectAll<engine::Sprite>(*scene->view(), [](const engine::Sprite&) { return true; }, cars);
    std::vector<float> carAlphas, helmetAlphas;
    for (auto& car : cars)
        if (car->isVisible) carAlphas.push_back(car->alpha);
    for (auto& helmet : pictures("images/helmet7.png")) helmetAlphas.push_back(helmet->alpha);
    std::sort(carAlphas.begin(), carAlphas.end());
    std::sort(helmetAlphas.begin(), helmetAlphas.end());
    ASSERT_EQ(carAlphas.size(), 2u);
    EXPECT_LT(carAlphas[0], 0.6f);
    EXPECT_EQ(carAlphas[1], 1.0f);
    ASSERT_EQ(helmetAlphas.size(), 2u);
    EXPECT_LT(helmetAlphas[0], 0.6f);
    EXPECT_EQ(helmetAlphas[1], 1.0f);
    if (const char* shot = std::getenv("CT2_GHOST_SHOT")) rt->screenshot(shot);
}

// A challenge's run time is the player's own, from the car's first crossing to its finish, even
// when the recorded car crossed the line first and started the race clock: the results, the
// publishing and My Ghosts all show the same time for the run.
TEST_F(OnlineRaceSceneTest, TheRunTimeIsThePlayersOwnWhereverItIsShown) {
    // The recorded run without its first second: the recorded car leaves the grid at full speed
    // and reaches the line first.
    race::Recording downloaded = ghost_test::recordedRun(2, "b", 9).recording;
    downloaded.samples.erase(downloaded.samples.begin(), downloaded.samples.begin() + 30);
    scores->store("MultiCarType", 3.0);
    scores->store("MultiCar", 1.0);
    scores->store("TrackID", 2.0);
    challenge(downloaded, 9, 2);
    auto* scene = openRace();
    ASSERT_TRUE(scene);
    ASSERT_TRUE(runToFinish(*scene));
    const race::Race& r = scene->race();
    const std::vector<int>& line = r.lineTicks(0);
    ASSERT_GT(line.front(), 0) << "the recorded car should have started the clock";
    const double own = race::RaceClock::valueAfter(line.back() - line.front());
    ASSERT_TRUE(game->g.online.finalTime && game->g.lastRace.raceTime);
    EXPECT_NEAR(*game->g.online.finalTime, own, 1e-9);
    EXPECT_NEAR(*game->g.lastRace.raceTime, own, 1e-9);
    EXPECT_LT(own, r.raceClock().value());
    runWhileRacing();
    auto kept = ghost::loadPersonalGhost(config.dataDir, 2);
    ASSERT_TRUE(kept);
    EXPECT_NEAR(kept->seconds(), own, 1e-9);
}
