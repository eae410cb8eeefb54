#pragma once
// The championship's rules as plain functions: the drawn second heat, the A-Main grid, points,
// standings, the prize and the closing words. Nothing here touches the storage box.

#include <array>
#include <string>
#include <vector>

#include "engine/random.h"
#include "race/race_rules.h"

namespace champ {

constexpr int kCars = race::kCarsPerClass;  // every car id of the class races the championship
constexpr int kHeatCars = 6;      // each of the two heats
constexpr int kAMainCars = 8;     // the A-Main's starters
constexpr int kQualifiers = 4;    // the first four of each heat start the A-Main
constexpr int kEvents = race::kTrackCount;  // event n is held on track n
constexpr int kSeasonOver = kEvents + 1;  // `ChampTrack` once every event is done

// A-Main points by place 1..8; every other place, and every heat, gives none.
constexpr std::array<int, kAMainCars> kAMainPoints = {20, 17, 15, 12, 10, 7, 5, 2};
int aMainPoints(int place);

// Place (from 1) of `carId` in a finishing order; 1 when it is not there.
int placeIn(const std::vector<int>& order, int carId);

// A car of the drawn heat with its score: car id times a draw from 100 to 5000.
struct HeatScore {
    int carId = 0;
    int score = 0;
};
constexpr int kLowestDraw = 100, kHighestDraw = 5000;
// Highest score first; equal scores by the id's text in character order ("12" before "9").
std::vector<int> heatOrder(std::vector<HeatScore> scores);
// Heat 2, decided without being raced: scores drawn for `cars`, then ordered as above.
std::vector<int> simulatedHeat(const std::vector<int>& cars, engine::Random& random);

// Heat 1's 1st, heat 2's 1st, heat 1's 2nd, heat 2's 2nd, ... down to the last of each.
std::vector<int> aMainGrid(const std::vector<int>& heat1, const std::vector<int>& heat2);

// Car ids 1..12 by points, most first, equal points by the lower id first.
struct Standing {
    int carId = 0;
    int points = 0;
};
std::vector<Standing> standingsOrder(const std::array<int, kCars>& points);  // points[id - 1]
int rankOf(const std::vector<Standing>& standings, int carId);

// 20000 for the champion, 1500 less for each place below: 3500 for 12th.
int championshipPrize(int place);
// "Midget Car Champion", "Modifieds Champion", "Late Model Champion", else "Sprint Car Champion".
std::string championTitle(const std::string& classCode);
// What the final screen says about a final place once the prize has been paid.
std::string closingMessage(int place, const std::string& classCode);

}  // namespace champ
