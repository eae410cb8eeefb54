#pragma once
#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/storage_box.h"

namespace game {

// Race numbers of car ids 1..12: the player's car carries `playerNumber`, every other car a number
// from 1 to 99 drawn uniformly among those that are neither the player's nor drawn already.
std::vector<int> championshipNumbers(int playerCar, int playerNumber, engine::Random& random);
// The race numbers of a championship (car ids 1..12) after the player changed `CarNumber` since
// the set-up: the player's car carries `playerNumber`, and the computer car that held that number
// takes the one the player's car had, so no two cars share a number. A list without the player's
// car is left as it is.
void carryPlayerNumber(std::vector<int>& numbers, int playerCar, int playerNumber);
// A heat line-up: the player's car id first, then the other eleven ids in random order.
std::vector<int> heatLineup(int playerCar, engine::Random& random);
// "1,2,3": plain whole numbers joined by commas, no spaces, no trailing comma.
std::string joinIds(const std::vector<int>& ids);

// Writes a new championship for car `playerCar` of the class with code `classCode`, replacing
// every key of a running one, and saves. `ChampMode` is left alone: the championship settings
// screen sets it when the player confirms there. Returns whether the save succeeded.
bool setUpChampionship(engine::StorageBox& scores, const std::string& classCode, int playerCar,
                       engine::Random& random);

}  // namespace game
