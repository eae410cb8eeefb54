#include <gtest/gtest.h>

#include <cmath>

#include "race/line_crossings.h"
#include "race/recorded_path.h"
#include "race/track_world.h"

namespace race {
namespace {

// A car driven square across a line of track 4 through its centre, `passes` times there and back,
// 2 points a tick; it starts and ends 150 points from the line.
std::vector<Pose> acrossLine(const CheckLine& line, int passes) {
    const double r = toRadians(line.rotation);
    const Vec2 across{-std::sin(r), std::cos(r)};
    std::vector<Pose> path;
    for (int pass = 0; pass < passes; ++pass) {
        const double way = pass % 2 == 0 ? 1 : -1;
        for (int step = -74; step <= 75; ++step)
            path.push_back({line.centre + across * (way * 2 * step), 0});
    }
    return path;
}

// Only the line that is due counts, and it counts once each time the body starts to touch it.
TEST(LineCrossings, CountOnlyTheLineThatIsDueOnTheTickItIsFirstTouched) {
    const std::vector<CheckLine> lines = checkLinesOf(4);
    struct Case {
        const char* what;
        int line;
        int passes;
        std::size_t wanted;
        std::size_t crossings;
    } cases[] = {{"the start/finish line once", 0, 1, 100, 1},
                 {"there and back: the line again is not due", 0, 2, 100, 1},
                 {"a checkpoint before the line", 1, 1, 100, 0},
                 {"no more than wanted", 0, 1, 0, 0}};
    for (const Case& c : cases) {
        const std::vector<Pose> path = acrossLine(lines[c.line], c.passes);
        const std::vector<int> ticks = crossingTicks(path, path.front(), 4, CarClass::LateModel, c.wanted);
        ASSERT_EQ(ticks.size(), c.crossings) << c.what;
        if (ticks.empty()) continue;
        // Before its tick the car is farther from the line than its reach, on it no nearer than its skin.
        const double reach = reachOf(CarClass::LateModel) + lines[c.line].width / 2;
        const auto distance = [&](int tick) { return length(path[tick - 1].at - lines[c.line].centre); };
        EXPECT_LE(distance(ticks[0]), reach + 1) << c.what;
        EXPECT_GT(distance(ticks[0] - 1), distance(ticks[0])) << c.what;
    }
}

}  // namespace
}  // namespace race
