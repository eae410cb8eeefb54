/*
 * Checks how a championship is set up: the car numbers, the order of the heats and the entries
 * written to the box. The first two depend on a random generator, so they are tried over a range
 * of fixed seeds, which keeps a failure repeatable. The last test runs the whole set-up over a box
 * with old values and reads it back from disk.
 */
#include "game/champ_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/text_functions.h"
#include "tests/app/temp_dir.h"

namespace {

// std::stoi throws on a field that does not start with a number, so a malformed list fails the
// test that reads it.
std::vector<int> numbersIn(const std::string& text) {
    std::vector<int> numbers;
    for (const auto& field : game::splitit(text, ',')) numbers.push_back(std::stoi(field));
    return numbers;
}

TEST(ChampionshipSetUp, NumbersAreDistinctAndOnlyThePlayersCarCarriesThePlayersNumber) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        engine::Random random(seed);
        // The seed also varies the player: seed 15 gives car 4 and number 7, as 15 * 7 % 99 is 6.
        int playerCar = static_cast<int>(seed % 12) + 1, playerNumber = static_cast<int>(seed * 7 % 99) + 1;
        std::vector<int> numbers = game::championshipNumbers(playerCar, playerNumber, random);
        ASSERT_EQ(numbers.size(), 12u);
        EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), 12u) << "seed " << seed;
        for (int id = 1; id <= 12; ++id) {
            int number = numbers[static_cast<size_t>(id - 1)];
            EXPECT_TRUE(number >= 1 && number <= 99);
            EXPECT_EQ(number == playerNumber, id == playerCar) << "seed " << seed << " car " << id;
        }
    }
}

TEST(ChampionshipSetUp, HeatLineupIsThePlayerFirstThenEveryOtherCarOnce) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        engine::Random random(seed);
        int playerCar = static_cast<int>(seed % 12) + 1;
        std::vector<int> lineup = game::heatLineup(playerCar, random);
        ASSERT_EQ(lineup.size(), 12u);
        EXPECT_EQ(lineup.front(), playerCar);
        std::vector<int> sorted = lineup;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    }
}

TEST(ChampionshipSetUp, WritesTheWholeNewChampionshipAndSavesIt) {
    TempDir dir;
    auto box = engine::StorageBox::open(dir.path() / "scores.db");
    box->store("CarNumber", 42);
    // Leftovers of an earlier championship: the points and the payout flag must be reset, while
    // ChampMode must survive.
    box->store("ChampPoints3", 77);
    box->store("ChampPayout", true);
    box->store("ChampMode", true);
    engine::Random random(5);
    ASSERT_TRUE(game::setUpChampionship(*box, "", 7, random));

    // The test never saves the box itself, so what this second connection finds was saved by
    // setUpChampionship().
    auto disk = engine::StorageBox::open(dir.path() / "scores.db");
    EXPECT_EQ(disk->text("ChampCarType"), "");
    EXPECT_EQ(disk->number("ChampCar"), 7);
    EXPECT_EQ(disk->number("ChampTrack"), 1);
    EXPECT_EQ(disk->number("ChampSession"), 1);
    EXPECT_EQ(disk->boolean("ChampPayout"), false);
    EXPECT_EQ(disk->boolean("ChampMode"), true) << "only the settings screen sets it";
    for (int id = 1; id <= 12; ++id) EXPECT_EQ(disk->number("ChampPoints" + std::to_string(id)), 0);
    std::string numbers = disk->text("ChampNumbers").value_or("");
    // The list is in order of car, so car 7 stands at index 6.
    EXPECT_EQ(numbersIn(numbers).at(6), 42);
    EXPECT_EQ(numbers.find(' '), std::string::npos);
    EXPECT_NE(numbers.back(), ',');
    EXPECT_EQ(numbersIn(disk->text("ChampHeats").value_or("")).front(), 7);
}

}  // namespace
