/*
 * Checks that the separate descriptions of a track fit together: wall pieces, drivable surface,
 * lap lines, lane, starting grid and path markers. The EveryTrack tests take a track number as
 * parameter and repeat the same checks for tracks 1 to 10, mostly by probing points against
 * onTrackSurface. The plain tests after them pin down exact positions and sensor fields on a few
 * tracks.
 */
#include <gtest/gtest.h>

#include "race/path_data.h"
#include "race/track_lane.h"
#include "race/track_shape.h"
#include "race/track_world.h"
#include "race/wall_pieces.h"

namespace race {
namespace {

class EveryTrack : public ::testing::TestWithParam<int> {};

bool inAnyInfield(int track, Vec2 p) {
    for (const Polygon& island : trackShape(track).infields) {
        if (pointInPolygon(island, p)) return true;
    }
    return false;
}

// Every point of the world is either drivable or inside exactly one wall piece.
TEST_P(EveryTrack, WallsCoverEverythingButTheSurface) {
    const int track = GetParam();
    const auto pieces = wallPieces(trackShape(track));
    // Both starting values have a fraction and the step is whole, so no probe has a whole-number
    // coordinate. That keeps probes off level and upright edges at whole coordinates, where inside
    // and outside are hard to tell apart.
    for (double y = 3.3; y < kWorldHeight; y += 17) {
        for (double x = 2.9; x < kWorldWidth; x += 17) {
            int inside = 0;
            for (const Polygon& piece : pieces) inside += pointInPolygon(piece, {x, y}) ? 1 : 0;
            bool surface = onTrackSurface(track, x, y);
            // A sum of 0 is a gap that is neither wall nor road; 2 or more means that pieces
            // overlap each other or reach onto the road.
            EXPECT_EQ(inside + (surface ? 1 : 0), 1) << "track " << track << " at " << x << "," << y;
        }
    }
}

// A lap line must cut the track from the infield to beyond the outer wall and touch the
// surface nowhere else, so that no car can get round it or cross it from another stretch.
void expectCutsTheTrack(int track, Vec2 centre, double rotation, double length, const std::string& what) {
    // The rotation is in degrees and d has length 1, so at rotation 90 the ends a and b lie half
    // the length below and above the centre in y, with the same x.
    const Vec2 d{std::cos(toRadians(rotation)), std::sin(toRadians(rotation))};
    const Vec2 a = centre - d * (length / 2);
    const Vec2 b = centre + d * (length / 2);
    const Polygon& outer = trackShape(track).outer;
    bool aIn = inAnyInfield(track, a), bIn = inAnyInfield(track, b);
    bool aOut = !pointInPolygon(outer, a), bOut = !pointInPolygon(outer, b);
    EXPECT_TRUE((aIn && bOut) || (bIn && aOut)) << "track " << track << " " << what;
    // A run starts where a surface point follows one off the surface. Off, on, on, off is one run;
    // a second would mean that the line also reaches another stretch of road, and none that it
    // misses the track.
    int runs = 0;
    bool previous = false;
    for (double t = 0; t <= 1; t += 0.002) {
        Vec2 p = a + (b - a) * t;
        bool on = onTrackSurface(track, p.x, p.y);
        if (on && !previous) ++runs;
        previous = on;
    }
    EXPECT_EQ(runs, 1) << "track " << track << " " << what;
}

TEST_P(EveryTrack, LapLinesCutTheTrackInDrivingOrder) {
    const int track = GetParam();
    TrackWorld world(track);
    const TrackLane& lane = trackLane(track);
    double previous = -1;
    for (const CheckLine& line : world.checkLines()) {
        expectCutsTheTrack(track, line.centre, line.rotation, line.length, "line " + std::to_string(line.id));
        double s = lane.stations()[lane.nearest(line.centre)].s;
        // The lane is a loop, so the finish line may be nearest to a station just before its end.
        // With a lane of 3000, a distance of 2999.5 becomes -0.5, which still passes the starting
        // value of -1; unwrapped, it would make the following lines seem out of order.
        if (line.id == 0 && s > lane.length() / 2) s -= lane.length();
        EXPECT_GT(s, previous) << "track " << track << " line " << line.id;
        previous = s;
    }
}

TEST_P(EveryTrack, GridAndMarkersLieOnTheSurface) {
    const int track = GetParam();
    for (int slot = 1; slot <= 10; ++slot) {
        Vec2 c = TrackWorld::gridSlot(track, slot);
        // The longest car, facing right, with room to spare.
        for (Vec2 corner : {Vec2{-30, -16}, Vec2{30, -16}, Vec2{-30, 16}, Vec2{30, 16}}) {
            EXPECT_TRUE(onTrackSurface(track, c.x + corner.x, c.y + corner.y)) << "track " << track << " slot " << slot;
        }
    }
    for (const char* key : {"PointsStart1", "PointsStart2", "Points1", "Points2"}) {
        for (const PathRecord& p : getData(track, key)) {
            EXPECT_TRUE(onTrackSurface(track, p.x, p.y)) << "track " << track << " " << key << " " << p.x << "," << p.y;
        }
    }
}

// Range leaves out its upper end, so this gives tracks 1 to 10.
INSTANTIATE_TEST_SUITE_P(Tracks, EveryTrack, ::testing::Range(1, 11));

TEST(Grid, SlotsTwoAbreastFromThePole) {
    EXPECT_EQ(TrackWorld::gridSlot(1, 1), (Vec2{800, 720}));
    EXPECT_EQ(TrackWorld::gridSlot(6, 1), (Vec2{800, 780}));
    EXPECT_EQ(TrackWorld::gridSlot(6, 2), (Vec2{800, 860}));
    EXPECT_EQ(TrackWorld::gridSlot(3, 9), (Vec2{480, 720}));
    EXPECT_EQ(TrackWorld::gridSlot(3, 10), (Vec2{480, 800}));
    EXPECT_EQ(TrackWorld::slotLine(9), 1);
    EXPECT_EQ(TrackWorld::slotLine(10), 2);
}

TEST(Surface, OffTrackAndBadTrack) {
    EXPECT_FALSE(onTrackSurface(1, 1000, 500));  // the infield
    EXPECT_FALSE(onTrackSurface(1, 5, 5));       // beyond the outer wall
    EXPECT_TRUE(onTrackSurface(1, 1000, 225));   // the start/finish line
    // The same point is on the road for track 1, so it is the unknown track number that makes this
    // false.
    EXPECT_FALSE(onTrackSurface(11, 1000, 225));
}

TEST(World, SensorsCarryTheirFields) {
    TrackWorld world(1);
    ASSERT_EQ(world.checkLines().size(), 8u);
    EXPECT_EQ(world.checkLines()[0].type, "StartFinish");
    EXPECT_EQ(world.checkLines()[0].centre, (Vec2{1000, 225}));
    EXPECT_EQ(TrackWorld(6).checkLines()[0].centre, (Vec2{1000, 200}));
    EXPECT_EQ(world.checkLines()[7].type, "CheckPoint");
    EXPECT_EQ(world.checkLines()[7].id, 7);
    // Each of the two lines has 2 start sensors and 6 others, which makes 16.
    ASSERT_EQ(world.pointSensors().size(), 16u);
    int moveOver = 0, straights = 0;
    for (const PointSensor& s : world.pointSensors()) {
        moveOver += s.MoveOver ? 1 : 0;
        straights += s.onStraight ? 1 : 0;
        // This holds in both directions: start sensors with id 2 must carry the flag and all
        // others must not.
        EXPECT_EQ(s.MoveOver, s.IsStart && s.id == 2);
        if (s.IsStart) {
            EXPECT_FALSE(s.onStraight);
        }
    }
    EXPECT_EQ(moveOver, 2);
    EXPECT_EQ(straights, 4);
    // Start sensor 1 of line 1: marker (1379, 739) plus offset (-40, 0), upright.
    EXPECT_EQ(world.pointSensors()[0].centre, (Vec2{1339, 739}));
    EXPECT_EQ(world.pointSensors()[0].rotation, 90);
}

}  // namespace
}  // namespace race
