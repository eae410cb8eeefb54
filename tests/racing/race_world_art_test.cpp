// What the race draws beyond the documented world: skid marks where the player's car slid, which
// stay on the asphalt on every track, the cars' shadows and the speed read-out.

#include <gtest/gtest.h>

#include "racing/race_scene.h"
#include "race/track_shape.h"
#include "racing/speed_readout.h"

#include "../app/display_search.h"
#include "../app/game_fixture.h"

namespace {

using RaceWorldArt = GameFixture;

TEST_F(RaceWorldArt, SkidMarksStayOnTheAsphaltOfEveryTrackAndAreBoundedInCount) {
    game->config.autopilot = true;
    scores->store("NoOppSingle", 1.0);
    for (int track = 1; track <= race::kTrackCount; ++track) {
        SCOPED_TRACE("track " + std::to_string(track));
        scores->store("TrackID", static_cast<double>(track));
        scenes->gotoScene("game");
        auto& scene = dynamic_cast<racing::RaceScene&>(*scenes->current());
        run(30 * 40);
        std::vector<race::Vec2> marks = scene.trackView().skidMarks();
        EXPECT_GT(marks.size(), 20u) << "the car slid through turns";
        EXPECT_LE(marks.size(), racing::TrackView::kSkidMarks);
        for (const race::Vec2& mark : marks) EXPECT_TRUE(race::onTrackSurface(track, mark.x, mark.y)) << mark.x << "," << mark.y;
    }
}

// Each car casts one shadow that goes where it goes; a car that is not shown casts none.
TEST_F(RaceWorldArt, EveryShownCarCastsAShadowThatFollowsIt) {
    game->config.autopilot = true;
    scores->store("NoOppSingle", 3.0);
    for (const std::string sceneName : {"game", "game2"}) {
        SCOPED_TRACE(sceneName);
        game->g.online.createRace = true;  // the online race records alone: its other car is hidden
        scenes->gotoScene(sceneName);
        auto& scene = dynamic_cast<racing::RaceScene&>(*scenes->current());
        run(30 * 12);
        const race::PlayerCar& player = scene.race().player();
        std::vector<std::shared_ptr<engine::Image>> shadows;
        collectAll<engine::Image>(*scene.view(), [](const engine::Image& image) { return image.path.rfind("images/carshadow", 0) == 0; }, shadows);
        ASSERT_EQ(shadows.size(), scene.race().computers().size() + 1);
        size_t shown = 0;
        for (const auto& shadow : shadows) shown += shadow->isVisible ? 1 : 0;
        EXPECT_EQ(shown, sceneName == "game" ? shadows.size() : 1u);
        const auto& own = *shadows.front();
        EXPECT_NEAR(own.x - player.position().x, 2.5, 1e-3);
        EXPECT_NEAR(own.y - player.position().y, 3.5, 1e-3);
        EXPECT_NEAR(own.rotation, player.rotation(), 1e-3);
    }
}

TEST_F(RaceWorldArt, TheSpeedReadOutShowsKilometresAnHourAtTheCarsPictureScale) {
    EXPECT_EQ(racing::SpeedReadout::kmh(0), 0);
    EXPECT_EQ(racing::SpeedReadout::kmh(84), 36);    // 10 m/s
    EXPECT_EQ(racing::SpeedReadout::kmh(420), 180);  // 50 m/s
    game->config.autopilot = true;
    scenes->gotoScene("game");
    run(30 * 15);
    auto& scene = dynamic_cast<racing::RaceScene&>(*scenes->current());
    race::Vec2 v = scene.race().player().velocity();
    ASSERT_GT(std::hypot(v.x, v.y), 50) << "the race is under way";
    EXPECT_EQ(scene.speedReadout().text().text(),
              std::to_string(racing::SpeedReadout::kmh(std::hypot(v.x, v.y))) + " km/h");
}

}  // namespace
