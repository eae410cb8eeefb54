// What the race draws beyond the documented world: skid marks where the player's car slid, which
// stay on the asphalt on every track, and the speed read-out.

#include <gtest/gtest.h>

#include "game/racing/race_scene.h"
#include "race/sim/track_shape.h"
#include "game/racing/speed_readout.h"

#include "../app/game_fixture.h"

namespace {

using RaceWorldArt = GameFixture;

// One game visits every track in turn. TrackID is stored before the scene is opened, and the marks
// are then tested against that same track's surface. The lower bound matters as much as the upper:
// without marks, the surface check would pass with nothing examined.
TEST_F(RaceWorldArt, SkidMarksStayOnTheAsphaltOfEveryTrackAndAreBoundedInCount) {
    game->config.autopilot = true;
    scores->store("NoOppSingle", 1.0);
    for (int track = 1; track <= race::kTrackCount; ++track) {
        SCOPED_TRACE("track " + std::to_string(track));
        scores->store("TrackID", static_cast<double>(track));
        scenes->gotoScene("game");
        auto& scene = dynamic_cast<race::RaceScene&>(*scenes->current());
        run(30 * 40);
        std::vector<race::Vec2> marks = scene.trackView().skidMarks();
        EXPECT_GT(marks.size(), 20u) << "the car slid through turns";
        EXPECT_LE(marks.size(), race::TrackView::kSkidMarks);
        for (const race::Vec2& mark : marks) EXPECT_TRUE(race::onTrackSurface(track, mark.x, mark.y)) << mark.x << "," << mark.y;
    }
}

TEST_F(RaceWorldArt, TheSpeedReadOutShowsKilometresAnHourAtTheCarsPictureScale) {
    EXPECT_EQ(race::SpeedReadout::kmh(0), 0);
    // 84 points a second is 10 m/s, so a metre is 8.4 points: 420 / 8.4 = 50 m/s, times 3.6 gives
    // 180.
    EXPECT_EQ(race::SpeedReadout::kmh(84), 36);    // 10 m/s
    EXPECT_EQ(race::SpeedReadout::kmh(420), 180);  // 50 m/s
    game->config.autopilot = true;
    scenes->gotoScene("game");
    run(30 * 15);
    auto& scene = dynamic_cast<race::RaceScene&>(*scenes->current());
    race::Vec2 v = scene.race().player().velocity();
    // Rules out a car at rest, for which a read-out stuck at zero would pass the comparison below.
    ASSERT_GT(std::hypot(v.x, v.y), 50) << "the race is under way";
    EXPECT_EQ(scene.speedReadout().text().text(),
              std::to_string(race::SpeedReadout::kmh(std::hypot(v.x, v.y))) + " km/h");
}

}  // namespace
