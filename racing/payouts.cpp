/*
 * Works out the coins of a single race and then deals them out in small steps. singleRacePayout()
 * fills a SinglePayout, and PayoutCountUp copies its three amounts, so the payout need not be
 * kept. Each step() lowers the current stage, and startStage() moves on to the next one that has
 * coins.
 */
#include "racing/payouts.h"

#include <algorithm>

namespace racing {

namespace {

constexpr int kPayoutPerCarBehind = 500;
constexpr int kCountStep = 100;

// Ids are compared as decimal text, so an entry such as "07" does not match car 7.
int placeOf(const std::vector<std::string>& classification, int carId) {
    auto found = std::find(classification.begin(), classification.end(), std::to_string(carId));
    return found == classification.end() ? 1 : static_cast<int>(found - classification.begin()) + 1;
}

int difficultyLevel(int difficulty) { return difficulty == 2 || difficulty == 3 ? difficulty : 1; }

}  // namespace

SinglePayout singleRacePayout(const std::vector<std::string>& classification, int playerCarId, bool newBestLap,
                              int difficulty) {
    SinglePayout payout;
    payout.cars = static_cast<int>(classification.size());
    payout.place = placeOf(classification, playerCarId);
    // Third of 8 cars gets 500 * (8 - 3 + 1) = 3000. An empty classification counts as place 1 of
    // 0 cars and pays 0.
    payout.placePayout = std::max(0, kPayoutPerCarBehind * (payout.cars - payout.place + 1));
    payout.fastestLapBonus = newBestLap ? kFastestLapBonus : 0;
    // For a place payout of 3000, Medium adds 1 * 3000 / 2 = 1500 and Hard 2 * 3000 / 2 = 3000.
    payout.difficultyBonus = (difficultyLevel(difficulty) - 1) * payout.placePayout / 2;
    return payout;
}

std::string difficultyName(int difficulty) {
    switch (difficultyLevel(difficulty)) {
        case 2: return "Medium";
        case 3: return "Hard";
        default: return "Easy";
    }
}

PayoutCountUp::PayoutCountUp(const SinglePayout& payout)
    : amounts_{payout.placePayout, payout.fastestLapBonus, payout.difficultyBonus} {
    startStage(0);
}

void PayoutCountUp::startStage(int stage) {
    stage_ = stage;
    while (stage_ < kStages && amounts_[stage_] <= 0) ++stage_;
    left_ = done() ? 0 : amounts_[stage_];
}

int PayoutCountUp::step() {
    if (done()) return 0;
    int moved = std::min(kCountStep, left_);
    left_ -= moved;
    // A difficulty bonus of 250 moves 100, then 150: the second step leaves 50, which goes along
    // at once.
    if (stage_ == kStages - 1 && left_ == 50) {
        moved += left_;
        left_ = 0;
    }
    // The next stage is set up in the same call, so no frame passes without coins between two
    // stages.
    if (left_ == 0) startStage(stage_ + 1);
    return moved;
}

int PayoutCountUp::shownAmount(int stage) const {
    return stage == stage_ ? left_ : amounts_[stage];
}

}  // namespace racing
