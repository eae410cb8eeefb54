#pragma once
#include <string>
#include <vector>

namespace racing {

// The coins a single race against computer cars pays, worked out from its classification.
struct SinglePayout {
    int cars = 0;   // cars in the classification
    int place = 1;  // the player's place; 1 when the player's car is not in it
    int placePayout = 0;
    int fastestLapBonus = 0;
    int difficultyBonus = 0;
    int total() const { return placePayout + fastestLapBonus + difficultyBonus; }
};

constexpr int kFastestLapBonus = 2000;
constexpr int kVideoReward = 3000;

// 500 for each car from the player's place to the last; 2000 more for a new best lap; on Medium
// half the place payout more and on Hard the whole of it. Difficulty values other than 2 (Medium)
// and 3 (Hard) count as Easy.
SinglePayout singleRacePayout(const std::vector<std::string>& classification, int playerCarId, bool newBestLap,
                              int difficulty);
std::string difficultyName(int difficulty);  // "Medium" for 2, "Hard" for 3, "Easy" otherwise

// Moves the three amounts of a payout into the shown balance, one step a frame, in three stages:
// place payout, fastest-lap bonus, difficulty bonus. A stage counts its amount down by 100 a frame
// (by what is left when that is less) and is skipped when its amount is 0; the difficulty stage
// ends at once on a remainder of exactly 50.
class PayoutCountUp {
public:
    explicit PayoutCountUp(const SinglePayout& payout);
    int step();  // one frame; returns the coins it moved into the balance
    bool done() const { return stage_ >= kStages; }
    // What the amount text of a stage (0 to 2) shows: the amount left while it counts, else all of it.
    int shownAmount(int stage) const;

private:
    static constexpr int kStages = 3;
    void startStage(int stage);

    int amounts_[kStages];
    int stage_ = 0;
    int left_ = 0;
};

}  // namespace racing
