/*
 * Builds the random parts of a championship, the race numbers and the heat line-up, and stores
 * them with the player's choices. Both draws go through drawFrom, which takes each value out of
 * its pool, so numbers and ids stay distinct. A number list is indexed by car id minus one.
 * carryPlayerNumber changes such a list later without a new draw.
 */
#include "game/champ_setup.h"

#include "game/stored_settings.h"

#include <algorithm>

#include "race/race_rules.h"

namespace game {

namespace {

// Draws `count` values from `pool`, each uniformly among those still left.
std::vector<int> drawFrom(std::vector<int> pool, size_t count, engine::Random& random) {
    std::vector<int> drawn;
    while (drawn.size() < count && !pool.empty()) {
        // The loop test keeps the pool non-empty, so the upper bound is never below 0. A pool
        // smaller than `count` yields fewer values.
        auto at = static_cast<size_t>(random.between(0, static_cast<int>(pool.size()) - 1));
        drawn.push_back(pool[at]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return drawn;
}

}  // namespace

std::vector<int> championshipNumbers(int playerCar, int playerNumber, engine::Random& random) {
    std::vector<int> pool;
    for (int n = race::kLowestRaceNumber; n <= race::kHighestRaceNumber; ++n)
        if (n != playerNumber) pool.push_back(n);
    // playerCar has to be an id of the class: eleven numbers cover the other eleven cars, and the
    // loop below takes one for each id but the player's.
    std::vector<int> others = drawFrom(std::move(pool), 11, random);
    std::vector<int> numbers;
    auto next = others.begin();
    for (int id = 1; id <= race::kCarsPerClass; ++id) numbers.push_back(id == playerCar ? playerNumber : *next++);
    return numbers;
}

void carryPlayerNumber(std::vector<int>& numbers, int playerCar, int playerNumber) {
    if (playerCar < 1 || static_cast<size_t>(playerCar) > numbers.size()) return;
    int& players = numbers[static_cast<size_t>(playerCar - 1)];
    if (players == playerNumber) return;
    // The loop reads the player's old number through the reference, so that number is overwritten
    // last. With {5, 9, 7}, car 1 and new number 7, the third car gets 5 and the list ends as {7,
    // 9, 5}.
    for (int& number : numbers)
        if (number == playerNumber) number = players;
    players = playerNumber;
}

std::vector<int> heatLineup(int playerCar, engine::Random& random) {
    std::vector<int> others;
    for (int id = 1; id <= race::kCarsPerClass; ++id)
        if (id != playerCar) others.push_back(id);
    std::vector<int> lineup = {playerCar};
    for (int id : drawFrom(std::move(others), 11, random)) lineup.push_back(id);
    return lineup;
}

std::string joinIds(const std::vector<int>& ids) {
    std::string text;
    for (int id : ids) text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
}

bool setUpChampionship(engine::StorageBox& scores, const std::string& classCode, int playerCar,
                       engine::Random& random) {
    int playerNumber = static_cast<int>(game::wholeSetting(scores, game::settings::CarNumber));
    game::store(scores, game::settings::ChampCarType, classCode);
    game::store(scores, game::settings::ChampCar, playerCar);
    game::store(scores, game::settings::ChampTrack, 1);
    game::store(scores, game::settings::ChampSession, 1);
    game::store(scores, game::settings::ChampNumbers, joinIds(championshipNumbers(playerCar, playerNumber, random)));
    for (int id = 1; id <= race::kCarsPerClass; ++id) game::store(scores, game::settings::ChampPoints(id), 0);
    game::store(scores, game::settings::ChampHeats, joinIds(heatLineup(playerCar, random)));
    game::store(scores, game::settings::ChampPayout, false);
    // The stores above change the box; this one save writes the whole championship.
    return scores.save();
}

}  // namespace game
