/*
 * Checks the prize money of a single race and the animation that counts it out. singleRacePayout
 * takes the finishing order as a list of car numbers and works out a place payout, a fastest lap
 * bonus and a difficulty bonus. PayoutCountUp then goes through those three amounts as stages, in
 * that order, and each step() returns the coins moved in that frame.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "game/text_functions.h"
#include "racing/payouts.h"

namespace {

struct PayoutCase {
    const char* record;
    int carId;
    bool newBestLap;
    int difficulty;
    int place, placePayout, fastestLapBonus, difficultyBonus;
};

}  // namespace

TEST(SingleRacePayout, FollowsPlaceFastestLapAndDifficulty) {
    // The place payouts are 500 for the car itself and for each car behind it: second of eight
    // gives 7 * 500 = 3500, last of ten gives 500. Hard adds the same amount again, Medium half of
    // it and Easy nothing, while the fastest lap is a flat 2000 whatever the place.
    for (const PayoutCase& c : {
             PayoutCase{"1,2,3,4,5,6,7,8", 1, true, 3, 1, 4000, 2000, 4000},  // 10000 in all
             PayoutCase{"7,2,11,5,3,9,1,12", 2, false, 1, 2, 3500, 0, 0},
             PayoutCase{"2,1", 1, false, 2, 2, 500, 0, 250},
             PayoutCase{"2,3,4,5,6,7,8,9,10,1", 1, false, 2, 10, 500, 0, 250},
             PayoutCase{"3,4,5", 9, false, 3, 1, 1500, 0, 1500},  // not in the record: place 1
             PayoutCase{"", 1, true, 2, 1, 0, 2000, 0},
             PayoutCase{"4,1,2", 1, false, 0, 2, 1000, 0, 0},  // odd difficulties count as Easy
             PayoutCase{"4,1,2", 1, false, 7, 2, 1000, 0, 0},
         }) {
        SCOPED_TRACE(std::string(c.record) + " car " + std::to_string(c.carId));
        racing::SinglePayout p = racing::singleRacePayout(game::splitit(c.record, ','), c.carId, c.newBestLap, c.difficulty);
        EXPECT_EQ(p.place, c.place);
        EXPECT_EQ(p.placePayout, c.placePayout);
        EXPECT_EQ(p.fastestLapBonus, c.fastestLapBonus);
        EXPECT_EQ(p.difficultyBonus, c.difficultyBonus);
    }
    EXPECT_EQ(game::placeLabel(10), "10th");
}

TEST(SingleRacePayout, NamesTheDifficulty) {
    const std::pair<int, const char*> cases[] = {{1, "Easy"}, {2, "Medium"}, {3, "Hard"}, {0, "Easy"}, {5, "Easy"}};
    for (const auto& [difficulty, name] : cases) EXPECT_EQ(racing::difficultyName(difficulty), name) << difficulty;
}

TEST(PayoutCountUp, MovesEveryCoinAtAHundredAFrameAndEndsOnARemainderOfFifty) {
    struct Case {
        racing::SinglePayout payout;
        int frames;
        int lastStep;
    };
    // The payout of 500, 0 and 250 takes 5 frames for the first stage, skips the empty second and
    // ends with 100 and 150. The odd 50 joins the last step and gets no frame of its own, so there
    // are 7 frames.
    for (const Case& c : {Case{{8, 1, 4000, 2000, 4000}, 100, 100}, Case{{2, 2, 500, 0, 250}, 7, 150},
                          Case{{3, 1, 1500, 0, 750}, 22, 150}, Case{{1, 1, 500, 0, 0}, 5, 100},
                          Case{{0, 1, 0, 2000, 0}, 20, 100}}) {
        SCOPED_TRACE(c.payout.total());
        racing::PayoutCountUp count(c.payout);
        // The limit of 1000 steps ends the loop even if done() never becomes true, so the test
        // would fail and not hang.
        std::vector<int> steps;
        while (!count.done() && steps.size() < 1000) steps.push_back(count.step());
        EXPECT_EQ(static_cast<int>(steps.size()), c.frames);
        EXPECT_EQ(std::accumulate(steps.begin(), steps.end(), 0), c.payout.total());
        EXPECT_EQ(steps.back(), c.lastStep);
        EXPECT_EQ(count.step(), 0);
        EXPECT_EQ(count.shownAmount(0), c.payout.placePayout) << "the text shows the whole payout again";
        EXPECT_EQ(count.shownAmount(2), c.payout.difficultyBonus);
    }
}

TEST(PayoutCountUp, ShowsTheFallingAmountOfTheStageThatCounts) {
    racing::PayoutCountUp count({8, 1, 4000, 2000, 4000});
    count.step();
    EXPECT_EQ(count.shownAmount(0), 3900);
    EXPECT_EQ(count.shownAmount(1), 2000);
    // With the step above this makes 41: the first stage is used up after 40 and shows its full
    // amount again, and the last step takes 100 from the second.
    for (int i = 0; i < 40; ++i) count.step();
    EXPECT_EQ(count.shownAmount(0), 4000);
    EXPECT_EQ(count.shownAmount(1), 1900);
}

TEST(PayoutCountUp, NothingToCountIsDoneAtOnce) {
    racing::PayoutCountUp count({0, 1, 0, 0, 0});
    EXPECT_TRUE(count.done());
}
