#pragma once
#include <optional>
#include <string>
#include <vector>

#include "racing/payouts.h"

namespace ghost {

constexpr int kFirstPlacePayout = 2000;

// The player's place in an online race's record (`multiresult` split at commas): 2 when the
// second entry is "me", 1 in every other case.
int onlinePlace(const std::vector<std::string>& record);

// What the online results pay: 2000 coins for first place, none for second, 2000 more for a new
// best lap. In the shape of a single race's payout, with no difficulty bonus, so that the
// results screens count it in alike.
racing::SinglePayout onlinePayout(const std::vector<std::string>& record, bool newBestLap);

// The run may be published from the results when it beat the time last published on its track;
// an equal time does not.
bool offersUpload(std::optional<double> finalTime, double publishedTime);

}  // namespace ghost
