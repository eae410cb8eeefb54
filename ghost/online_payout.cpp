/*
 * Works out what an online race pays and whether its time may be published, from values passed in,
 * without touching the session or storage.
 */
#include "ghost/online_payout.h"

namespace ghost {

int onlinePlace(const std::vector<std::string>& record) { return record.size() >= 2 && record[1] == "me" ? 2 : 1; }

racing::SinglePayout onlinePayout(const std::vector<std::string>& record, bool newBestLap) {
    racing::SinglePayout payout;
    payout.cars = static_cast<int>(record.size());
    payout.place = onlinePlace(record);
    // The record "x,me" gives place 2 and pays nothing here; "me,x" gives place 1 and pays 2000.
    payout.placePayout = payout.place == 1 ? kFirstPlacePayout : 0;
    payout.fastestLapBonus = newBestLap ? racing::kFastestLapBonus : 0;
    return payout;
}

bool offersUpload(std::optional<double> finalTime, double publishedTime) {
    // A run without a final time is never offered.
    return finalTime && *finalTime < publishedTime;
}

}  // namespace ghost
