/*
 * Checks the two tables that describe the ten tracks: lists of path records, fetched by track
 * number and key, and wall fixtures, fetched by a name such as "track1". The tests look at
 * completeness first, then at sample values, then at what an unknown track or key gives, which is
 * an empty list and no failure. For the walls they also check that scaling reaches each coordinate
 * and that the shapes keep to fixed limits.
 */
#include <gtest/gtest.h>

#include <string>

#include "race/geometry.h"
#include "race/path_data.h"
#include "race/wall_data.h"

namespace race {
namespace {

const char* const kKeys[] = {"PointsStart1", "PointsStart2", "ChecksStart1", "ChecksStart2", "Points1",
                             "Points2",      "Checks1",      "Checks2",      "CheckPoints"};
// Runs parallel to kKeys: entry k is the number of records expected under kKeys[k], so the two
// arrays must keep the same order and length.
const std::size_t kSizes[] = {2, 2, 2, 2, 6, 6, 6, 6, 7};

// Compares field by field, in order and without tolerance, so the same records in another order
// count as different.
bool sameRecords(const std::vector<PathRecord>& a, const std::vector<PathRecord>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].rotation != b[i].rotation ||
            a[i].onStraight != b[i].onStraight) {
            return false;
        }
    }
    return true;
}

TEST(PathData, EveryTrackHasEveryListInFull) {
    for (int track = 1; track <= 10; ++track) {
        for (std::size_t k = 0; k < std::size(kKeys); ++k) {
            EXPECT_EQ(getData(track, kKeys[k]).size(), kSizes[k]) << "track " << track << " " << kKeys[k];
        }
    }
}

TEST(PathData, Track8SharesTrack1Lines) {
    for (const char* key : kKeys) EXPECT_TRUE(sameRecords(getData(8, key), getData(1, key))) << key;
    // The counter-check: if sameRecords accepted everything, or getData ignored the track number,
    // this line would fail.
    EXPECT_FALSE(sameRecords(getData(2, "Points1"), getData(1, "Points1")));
}

TEST(PathData, Track1AsDrawn) {
    auto points = getData(1, "Points1");
    EXPECT_EQ(points[2].x, 1360);
    EXPECT_EQ(points[2].y, 360);
    auto checks = getData(1, "Checks1");
    EXPECT_TRUE(checks[2].onStraight);
    EXPECT_TRUE(checks[5].onStraight);
    EXPECT_FALSE(checks[0].onStraight);
    EXPECT_EQ(getData(1, "CheckPoints")[5].x, 1630);
}

TEST(PathData, LongAndLowOvalsLieWhereTheirTablesSay) {
    struct Case {
        const char* what;
        int track;
        const char* key;
        std::size_t record;  // 0-based
        bool alongX;
        double value;
    } cases[] = {
        {"long oval: inner line's point in the left turn", 4, "Points1", 4, true, 200},
        {"long oval: checkpoint in the right turn", 4, "CheckPoints", 5, true, 1820},
        {"low oval: inner start column", 6, "PointsStart1", 0, false, 800},
        {"low oval: outer start column", 6, "PointsStart2", 0, false, 860},
    };
    for (const Case& c : cases) {
        // The record is copied, so it does not depend on how long the list returned by getData
        // lives. at() throws on an index past the end, which fails the test where [] would read
        // beyond the list.
        const PathRecord r = getData(c.track, c.key).at(c.record);
        EXPECT_EQ(c.alongX ? r.x : r.y, c.value) << c.what;
    }
}

// 0 and 11 lie just outside the valid tracks 1 to 10. Keys are matched exactly, upper and lower
// case included, so "points1" and "Checkpoints" find nothing.
TEST(PathData, UnknownTrackOrKeyGivesNothing) {
    for (int track : {0, 11, -1}) EXPECT_TRUE(getData(track, "Points1").empty()) << track;
    for (const char* key : {"Points3", "", "points1", "Checkpoints"}) EXPECT_TRUE(getData(1, key).empty()) << key;
}

TEST(WallData, ScaleMultipliesEveryVertex) {
    const PhysicsData one = physicsData();
    const PhysicsData two = physicsData(2);
    const PhysicsData unit = physicsData(1);
    for (int track = 1; track <= 10; ++track) {
        const std::string name = "track" + std::to_string(track);
        const auto& a = one.get(name);
        const auto& b = two.get(name);
        ASSERT_FALSE(a.empty());
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            ASSERT_EQ(a[i].shape.size(), b[i].shape.size());
            // Leaving out the scale must mean the same as a scale of 1.
            EXPECT_EQ(a[i].shape, unit.get(name)[i].shape);
            for (std::size_t k = 0; k < a[i].shape.size(); ++k) EXPECT_DOUBLE_EQ(b[i].shape[k], 2 * a[i].shape[k]);
        }
    }
}

// A shape is a flat list x0, y0, x1, y1 and so on, so 6 to 16 numbers mean three to eight corners.
// The corners must also form a strictly convex polygon.
TEST(WallData, FixturesFitThePhysicsEngine) {
    const PhysicsData data = physicsData();
    for (int track = 1; track <= 10; ++track) {
        for (const WallFixture& f : data.get("track" + std::to_string(track))) {
            EXPECT_EQ(f.shape.size() % 2, 0u);
            EXPECT_GE(f.shape.size(), 6u);
            EXPECT_LE(f.shape.size(), 16u);
            Polygon polygon;
            // The bound i + 1 keeps the loop inside the list even for an odd count, because the
            // EXPECT above reports one without stopping the test.
            for (std::size_t i = 0; i + 1 < f.shape.size(); i += 2) polygon.push_back({f.shape[i], f.shape[i + 1]});
            EXPECT_TRUE(isStrictlyConvex(polygon)) << "track " << track;
            EXPECT_EQ(f.density, 2);
            EXPECT_EQ(f.friction, 0.1);
            EXPECT_EQ(f.bounce, 0);
            EXPECT_EQ(f.filter.categoryBits, 1u);
            EXPECT_EQ(f.filter.maskBits, 65535u);
            EXPECT_TRUE(f.pe_fixture_id.empty());
        }
    }
    EXPECT_TRUE(data.get("track11").empty());
    EXPECT_TRUE(data.get("track").empty());
}

TEST(WallData, Track1StartsWithItsInfieldIsland) {
    // This must stay a copy: the table it is taken from is a temporary that is gone after this
    // statement, so a reference into it would dangle.
    const auto pieces = physicsData().get("track1");
    const auto& first = pieces.front();
    ASSERT_EQ(first.shape.size(), 16u);
    // The limits start far outside the shape on the wrong side, so the first corner replaces all
    // four. The loop then leaves the bounding box.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (std::size_t i = 0; i < first.shape.size(); i += 2) {
        minX = std::min(minX, first.shape[i]);
        maxX = std::max(maxX, first.shape[i]);
        minY = std::min(minY, first.shape[i + 1]);
        maxY = std::max(maxY, first.shape[i + 1]);
    }
    EXPECT_NEAR(minX, -404, 1);
    EXPECT_NEAR(maxX, 531, 1);
    EXPECT_NEAR(minY, -182, 1);
    EXPECT_NEAR(maxY, 182, 1);
}

}  // namespace
}  // namespace race
