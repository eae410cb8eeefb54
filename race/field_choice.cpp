/*
 * Builds the field step by step: it counts the computer cars, picks their car ids, gives everyone
 * a grid slot, then hands out race numbers. A championship list that passes its check supplies the
 * ids, and in the main its order also fixes the slots; otherwise the ids are drawn from all cars
 * but the player's. Each random step takes from the one RaceRandom, so reordering the draws
 * changes the field that a given source yields.
 */
#include "race/field_choice.h"

#include <algorithm>

#include "race/car_classes.h"

namespace race {

namespace {

constexpr int kHeatComputers = 5;
constexpr int kMainComputers = 7;

bool validIds(const std::vector<int>& ids) {
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (!isValidCarId(ids[i])) return false;
        // The search stops before entry i so that an id does not find itself: in {3, 5, 3} the
        // last 3 meets the first, and the list fails.
        if (std::find(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(i), ids[i]) !=
            ids.begin() + static_cast<std::ptrdiff_t>(i)) {
            return false;
        }
    }
    return true;
}

// Takes `count` entries of `pool` at random, without repeating one.
std::vector<int> drawFrom(std::vector<int> pool, int count, RaceRandom& random) {
    // The pool is a private copy, so erasing from it leaves the caller's list whole. A pool that
    // runs out gives fewer than `count` entries.
    std::vector<int> drawn;
    for (int i = 0; i < count && !pool.empty(); ++i) {
        int k = random.random(1, static_cast<int>(pool.size()));
        drawn.push_back(pool[k - 1]);
        pool.erase(pool.begin() + (k - 1));
    }
    return drawn;
}

std::vector<int> otherCarIds(int playerCar) {
    std::vector<int> ids;
    for (int id = 1; id <= kCarsPerClass; ++id) {
        if (id != playerCar) ids.push_back(id);
    }
    return ids;
}

bool usableHeat(const RaceSetup& setup) {
    // Must come first, since the copy below reads six entries.
    if (setup.champHeats.size() < 1 + kHeatComputers) return false;
    std::vector<int> fields(setup.champHeats.begin(), setup.champHeats.begin() + 1 + kHeatComputers);
    // Written before the check, so the list's own first entry never matters, while a computer car
    // with the player's id makes the heat unusable.
    fields[0] = setup.carId;  // field 1 is the player's car
    return validIds(fields);
}

bool usableMain(const RaceSetup& setup) {
    if (setup.champHeats.size() < 1 + kMainComputers) return false;
    std::vector<int> fields(setup.champHeats.begin(), setup.champHeats.begin() + 1 + kMainComputers);
    return validIds(fields) && std::find(fields.begin(), fields.end(), setup.carId) != fields.end();
}

// Single race and heat: the player's slot at random; computer car i in slot i, except the
// one whose number is the player's slot, which goes to the back.
void gridByDraw(Field& field, RaceRandom& random) {
    const int n = static_cast<int>(field.computers.size());
    field.playerSlot = random.random(1, n + 1);
    // With five computer cars and the player in slot 3, cars 1, 2, 4 and 5 keep their numbers as
    // slots and car 3 takes slot 6.
    for (int i = 1; i <= n; ++i) field.computers[i - 1].slot = i == field.playerSlot ? n + 1 : i;
}

}  // namespace

int computerCount(const RaceSetup& setup) {
    if (setup.gameType != GameType::Champ) return std::clamp(setup.opponents, 0, kMaxComputerCars);
    return setup.champSession == 2 ? kMainComputers : kHeatComputers;
}

Field chooseField(const RaceSetup& setup, RaceRandom& random) {
    Field field;
    const int n = computerCount(setup);
    const bool champ = setup.gameType == GameType::Champ;
    const bool main = champ && setup.champSession == 2 && usableMain(setup);
    const bool heat = champ && setup.champSession != 2 && usableHeat(setup);

    std::vector<int> ids;
    if (main) {
        for (int k = 1; k <= 1 + kMainComputers; ++k) {
            int id = setup.champHeats[k - 1];
            if (id == setup.carId) {
                field.playerSlot = k;
            } else {
                // usableMain has made sure that the player appears exactly once, so the seven
                // others and the player fill slots 1 to 8.
                field.computers.push_back({id, 1, k});
            }
        }
    } else {
        if (heat) {
            // The pool holds as many ids as are drawn, so this only shuffles which computer car
            // gets which id.
            ids = drawFrom({setup.champHeats.begin() + 1, setup.champHeats.begin() + 1 + kHeatComputers}, n, random);
        } else {
            ids = drawFrom(otherCarIds(setup.carId), n, random);
        }
        for (int id : ids) field.computers.push_back({id, 1, 1});
        gridByDraw(field, random);
    }

    if (champ) {
        for (FieldEntry& car : field.computers) {
            const auto k = static_cast<std::size_t>(car.carId);
            // Numbers are looked up by car id, not by slot; a table too short for the id falls
            // back to the id itself.
            car.raceNumber = k <= setup.champNumbers.size() ? setup.champNumbers[k - 1] : car.carId;
        }
    } else {
        std::vector<int> numbers;
        for (int number = kLowestRaceNumber; number <= kHighestRaceNumber; ++number) {
            if (number != setup.carNumber) numbers.push_back(number);
        }
        // Draws for a full field whatever its real size, so the numbers taken from the source do
        // not depend on the opponent count.
        std::vector<int> drawn = drawFrom(numbers, kMaxComputerCars, random);
        for (std::size_t i = 0; i < field.computers.size(); ++i) field.computers[i].raceNumber = drawn[i];
    }
    return field;
}

}  // namespace race
