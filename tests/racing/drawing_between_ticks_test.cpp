// Drawing as often as the display shows pictures, with the cars placed between ticks, must not
// change the race: the same race run headless (one tick, no picture) and with 60 pictures a second
// of virtual display time ends with the same places, lap times and recording, byte for byte.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "app/scene_list.h"
#include "app/startup.h"
#include "racing/race_scene.h"
#include "racing/track_view.h"

#include "../app/temp_dir.h"

namespace {

struct RaceOutcome {
    std::string record;             // singleresult or multiresult
    std::vector<double> lapTimes;   // the player's, in the order they were shown
    std::vector<race::Vec2> path;   // the player's car after every tick
    std::string recording;          // data.txt of the online race
    int64_t pictures = 0;
};

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One whole race of scene `sceneName` from a fresh data folder, driven by the autopilot, until the
// ad break opens.
RaceOutcome runRace(const std::string& sceneName, double displayRate) {
    TempDir dir;
    game::Config config;
    config.dataDir = dir.path();
    config.assetRoot = CT2_ASSET_DIR;
    config.country = "US";
    config.serviceUrl = "http://127.0.0.1:9";
    config.autopilot = true;
    auto scores = app::openScores(config);
    engine::RuntimeOptions options;
    options.headless = true;
    options.assetRoot = config.assetRoot;
    options.virtualDisplayRate = displayRate;
    options.pictureWidth = 240;  // small pictures keep the test quick; what is drawn is the same
    options.pictureHeight = 160;
    engine::Runtime rt(options);
    RaceOutcome outcome;
    {
        game::Game game(rt, *scores, config);
        app::startUp(game, {});
        app::registerScenes(game);
        scores->store("NoOppSingle", 9.0);
        scores->store("NoLapsSingle", 3.0);
        scores->store("TrackID", 4.0);
        game.g.online.createRace = true;
        game.scenes.gotoScene(sceneName);
        auto* scene = dynamic_cast<racing::RaceScene*>(game.scenes.current());
        if (!scene) return outcome;
        for (int tick = 0; tick < 30 * 600 && game.scenes.currentName() == sceneName; ++tick) {
            rt.step();
            if (game.scenes.currentName() != sceneName) break;
            outcome.path.push_back(scene->race().player().position());
            for (const race::RaceEvent& e : scene->race().events())
                if (e.type == race::RaceEventType::LapCompleted) outcome.lapTimes.push_back(e.lapTime);
        }
        outcome.record = scores->text(sceneName == "game" ? "singleresult" : "multiresult").value_or("");
        outcome.pictures = rt.picturesDrawn();
    }
    outcome.recording = readFile(dir.path() / "data.txt");
    return outcome;
}

TEST(DrawingBetweenTicks, LeavesTheRaceExactlyAsHeadless) {
    for (const std::string scene : {"game", "game2"}) {
        SCOPED_TRACE(scene);
        RaceOutcome headless = runRace(scene, 0);
        RaceOutcome drawn = runRace(scene, 60);
        ASSERT_FALSE(headless.record.empty());
        ASSERT_FALSE(headless.lapTimes.empty());
        EXPECT_EQ(headless.pictures, 0);
        EXPECT_GT(drawn.pictures, static_cast<int64_t>(headless.path.size()));  // more pictures than ticks
        EXPECT_EQ(drawn.record, headless.record);
        EXPECT_EQ(drawn.lapTimes, headless.lapTimes);
        ASSERT_EQ(drawn.path.size(), headless.path.size());
        for (size_t i = 0; i < headless.path.size(); ++i) {
            ASSERT_EQ(drawn.path[i].x, headless.path[i].x) << "tick " << i;
            ASSERT_EQ(drawn.path[i].y, headless.path[i].y) << "tick " << i;
        }
        if (scene == "game2") {
            EXPECT_GT(headless.recording.size(), 1000u);
            EXPECT_EQ(drawn.recording, headless.recording);
        }
    }
}

// A picture between two ticks shows a car part of the way from one to the other, turning the
// short way round, so nothing jumps by more than the travel of one picture.
TEST(DrawingBetweenTicks, PlacesACarPartOfTheWayAndTurnsTheShortWay) {
    struct Case {
        const char* what;
        race::Pose before, after;
        float blend;
        race::Pose expected;
    };
    const Case cases[] = {
        {"half way along", {{100, 200}, 90}, {{110, 190}, 90}, 0.5f, {{105, 195}, 90}},
        {"at the last tick", {{100, 200}, 90}, {{110, 190}, 100}, 1.0f, {{110, 190}, 100}},
        {"across north, clockwise", {{0, 0}, 350}, {{0, 0}, 370}, 0.5f, {{0, 0}, 360}},
        {"across north, the other way", {{0, 0}, 10}, {{0, 0}, -10}, 0.25f, {{0, 0}, 5}},
        {"a full turn apart is no turn", {{0, 0}, 45}, {{0, 0}, 405}, 0.5f, {{0, 0}, 45}},
    };
    for (const Case& c : cases) {
        race::Pose pose = racing::poseBetween(c.before, c.after, c.blend);
        EXPECT_NEAR(pose.at.x, c.expected.at.x, 1e-9) << c.what;
        EXPECT_NEAR(pose.at.y, c.expected.at.y, 1e-9) << c.what;
        EXPECT_NEAR(pose.heading, c.expected.heading, 1e-9) << c.what;
    }
}

}  // namespace
