/*
 * Tests the championship's arithmetic without screens or storage: points and prizes, drawn heats,
 * the A-Main grid, the standings and the closing message. Places and car ids count from 1, while
 * the arrays that hold them count from 0. Most tests compare results with fixed tables, and the
 * drawn heat is checked by its statistics over many draws.
 */
#include "champ/champ_rules.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace champ {
namespace {

TEST(ChampRules, PointsAndPrizeByPlace) {
    struct Case {
        int place, points, prize;
    };
    // The prize falls by 1500 a place, from 20000 to 20000 - 11 x 1500 = 3500 for the 12th. Points
    // end with the 8th place.
    for (const Case& c : {Case{1, 20, 20000}, {2, 17, 18500}, {3, 15, 17000}, {4, 12, 15500}, {5, 10, 14000},
                          {6, 7, 12500}, {7, 5, 11000}, {8, 2, 9500}, {9, 0, 8000}, {11, 0, 5000}, {12, 0, 3500}}) {
        EXPECT_EQ(aMainPoints(c.place), c.points) << c.place;
        EXPECT_EQ(championshipPrize(c.place), c.prize) << c.place;
    }
    EXPECT_EQ(aMainPoints(0), 0);
}

TEST(ChampRules, DrawnHeatOrdersByScoreThenByTheIdsText) {
    struct Case {
        std::vector<HeatScore> scores;
        std::vector<int> order;
    };
    // Equal scores are ordered by the ids as text, so "12" comes before "9" because '1' sorts
    // before '9'. In the second case the four cars on 900 come out as 10, 11, 12, 9.
    for (const Case& c : {
             Case{{{9, 4500}, {12, 4500}}, {12, 9}},
             Case{{{7, 700}, {8, 800}, {9, 900}, {10, 900}, {11, 900}, {12, 900}}, {10, 11, 12, 9, 8, 7}},
             Case{{{8, 9000}, {12, 1200}, {7, 3500}}, {8, 7, 12}},
         }) {
        EXPECT_EQ(heatOrder(c.scores), c.order);
    }
}

TEST(ChampRules, DrawnHeatUsesEveryCarOnceAndFavoursHighIds) {
    engine::Random random(11);
    int car12AheadOf7 = 0;
    const std::vector<int> cars = {7, 8, 9, 10, 11, 12};
    for (int draw = 0; draw < 400; ++draw) {
        std::vector<int> order = simulatedHeat(cars, random);
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        // Sorting the order must give back the entry list, which shows that no car is lost or
        // doubled.
        ASSERT_EQ(sorted, cars);
        car12AheadOf7 += placeIn(order, 12) < placeIn(order, 7);
    }
    // With even draws, 7 x draw wins with a chance of 7/24, so car 12 leads in about 283 of 400.
    // The limit of 250 leaves room for chance.
    EXPECT_GT(car12AheadOf7, 250);  // 12 x draw beats 7 x draw about 70% of the time
}

TEST(ChampRules, AMainGridInterleavesTheHeatsHeatOneFirst) {
    std::vector<int> heat1 = {5, 1, 2, 3, 4, 6}, heat2 = {12, 10, 7, 11, 9, 8};
    std::vector<int> grid = aMainGrid(heat1, heat2);
    EXPECT_EQ(grid, (std::vector<int>{5, 12, 1, 10, 2, 7, 3, 11, 4, 9, 6, 8}));
    // Heat winner from position 1, 3rd from 5, 4th from 7: the place p starts from 2p - 1.
    for (int place = 1; place <= kQualifiers; ++place)
        EXPECT_EQ(placeIn(grid, heat1[static_cast<size_t>(place - 1)]), 2 * place - 1);
}

TEST(ChampRules, StandingsByPointsThenLowerIdFirst) {
    std::array<int, kCars> points{};
    points[2] = 40;  // car 3
    points[7] = 40;  // car 8
    points[11] = 55;
    points[0] = 2;
    std::vector<Standing> order = standingsOrder(points);
    std::vector<int> ids;
    for (const Standing& s : order) ids.push_back(s.carId);
    EXPECT_EQ(ids, (std::vector<int>{12, 3, 8, 1, 2, 4, 5, 6, 7, 9, 10, 11}));
    // Cars 3 and 8 both have 40 points, yet they get ranks 2 and 3: a tie is broken, not shared.
    EXPECT_EQ(rankOf(order, 8), 3);
    EXPECT_EQ(order[1].points, 40);
}

TEST(ChampRules, TitlesAndClosingMessages) {
    struct Case {
        int place;
        const char* classCode;
        const char* message;
    };
    const char* again = " Give it another go to see if you can win the championship!";
    // The rows stand on the edges of the bands: 2 and 3, 4 to 8, and from 9 on. The unknown code
    // "x" gets the same title as the empty one.
    for (const Case& c : {Case{1, "", "Fantastic! You are the Sprint Car Champion"},
                          {1, "s", "Fantastic! You are the Midget Car Champion"},
                          {1, "m", "Fantastic! You are the Modifieds Champion"},
                          {1, "b", "Fantastic! You are the Late Model Champion"},
                          {1, "x", "Fantastic! You are the Sprint Car Champion"},
                          {2, "b", "Congratulations!"}, {3, "b", "Congratulations!"}, {4, "b", "Well Done!"},
                          {8, "b", "Well Done!"}, {9, "b", "Unlucky!"}, {12, "s", "Unlucky!"}}) {
        std::string expected = c.message + std::string(c.place == 1 ? "" : again);
        EXPECT_EQ(closingMessage(c.place, c.classCode), expected) << c.place << " " << c.classCode;
    }
}

}  // namespace
}  // namespace champ
