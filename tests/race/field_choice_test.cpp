/*
 * Checks how chooseField fills a starting grid: which cars race, their numbers and their slots.
 * Single races take their size from the opponents setting, while championship sessions take theirs
 * from the session, five computer cars in a heat and seven in the main race, with the cars read
 * from champHeats. Where the draw is random, the tests repeat over several seeds and check what
 * must hold for each.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "race/field_choice.h"

namespace race {
namespace {

RaceSetup single(int opponents, int carId = 4, std::uint32_t seed = 1) {
    RaceSetup setup;
    setup.opponents = opponents;
    setup.carId = carId;
    setup.carNumber = 42;
    setup.seed = seed;
    return setup;
}

TEST(FieldChoice, NineOpponentsTakeEveryOtherCarWithTheirOwnNumbers) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        RaceRandom random(seed);
        Field field = chooseField(single(9, 4, seed), random);
        ASSERT_EQ(field.computers.size(), 9u);
        // The player's car and slot are put in first, so a computer car that repeated either would
        // leave the set one short of ten. The numbers start empty because 42 is ruled out
        // separately below.
        std::set<int> ids{4}, numbers, slots{field.playerSlot};
        for (const FieldEntry& car : field.computers) {
            ids.insert(car.carId);
            numbers.insert(car.raceNumber);
            slots.insert(car.slot);
            EXPECT_NE(car.raceNumber, 42);
            EXPECT_GE(car.raceNumber, 1);
            EXPECT_LE(car.raceNumber, 99);
        }
        EXPECT_EQ(ids.size(), 10u);
        EXPECT_EQ(numbers.size(), 9u);
        EXPECT_EQ(slots, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    }
}

TEST(FieldChoice, PlayerInSlotThreeOfEightSendsCarThreeToTheBack) {
    bool seen = false;
    // The player's slot is drawn, so seeds are tried until one gives slot 3; the check of seen at
    // the end keeps the test from passing without a comparison.
    for (std::uint32_t seed = 1; seed < 200 && !seen; ++seed) {
        RaceRandom random(seed);
        Field field = chooseField(single(7, 4, seed), random);
        if (field.playerSlot != 3) continue;
        seen = true;
        // Computer car i takes slot i, except that the third finds the player there and gets slot
        // 8, the last.
        const int expected[] = {1, 2, 8, 4, 5, 6, 7};
        for (int i = 0; i < 7; ++i) EXPECT_EQ(field.computers[i].slot, expected[i]) << "computer car " << i + 1;
    }
    EXPECT_TRUE(seen);
}

TEST(FieldChoice, HeatTakesFieldsTwoToSix) {
    RaceSetup setup = single(0, 6);
    setup.gameType = GameType::Champ;
    setup.champSession = 1;
    // The player's car 6 comes first, so the next five entries are the opponents and the rest sit
    // out this heat.
    setup.champHeats = {6, 11, 2, 9, 3, 12, 1, 5, 7, 8, 4, 10};
    setup.champNumbers = {31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 43};
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        RaceRandom random(seed);
        Field field = chooseField(setup, random);
        ASSERT_EQ(field.computers.size(), 5u);
        std::set<int> ids;
        for (const FieldEntry& car : field.computers) {
            ids.insert(car.carId);
            // Numbers are looked up by car id less one, not by place in the heats: car 11 gets 41
            // and car 12 gets 43.
            EXPECT_EQ(car.raceNumber, setup.champNumbers[car.carId - 1]);
        }
        EXPECT_EQ(ids, (std::set<int>{11, 2, 9, 3, 12}));
        EXPECT_GE(field.playerSlot, 1);
        EXPECT_LE(field.playerSlot, 6);
    }
}

TEST(FieldChoice, MainGridIsTheOrderOfTheHeatsFields) {
    RaceSetup setup = single(0, 7);
    setup.gameType = GameType::Champ;
    setup.champSession = 2;
    // The first eight entries race, each in the slot of its place: the player's car 7 is third, so
    // it starts from slot 3 and car 1 behind it from slot 4.
    setup.champHeats = {5, 9, 7, 1, 12, 3, 8, 2, 4, 6, 10, 11};
    RaceRandom random(1);
    Field field = chooseField(setup, random);
    EXPECT_EQ(field.playerSlot, 3);
    const int ids[] = {5, 9, 1, 12, 3, 8, 2};
    const int slots[] = {1, 2, 4, 5, 6, 7, 8};
    ASSERT_EQ(field.computers.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(field.computers[i].carId, ids[i]);
        EXPECT_EQ(field.computers[i].slot, slots[i]);
    }
}

// Stored championship fields that cannot be raced are replaced by a drawn field.
TEST(FieldChoice, UnusableChampionshipFieldsAreDrawnInstead) {
    // In order: no cars, too few, car 3 twice, an id above 12, and eight distinct cars without the
    // player's car 7.
    const std::vector<std::vector<int>> broken = {{}, {7, 1, 2}, {5, 9, 3, 1, 12, 3, 8, 2}, {5, 9, 13, 1, 12, 3, 8, 2},
                                                  {5, 9, 4, 1, 12, 3, 8, 2}};
    for (int session : {1, 2}) {
        for (const auto& heats : broken) {
            RaceSetup setup = single(0, 7);
            setup.gameType = GameType::Champ;
            setup.champSession = session;
            setup.champHeats = heats;
            RaceRandom random(3);
            Field field = chooseField(setup, random);
            ASSERT_EQ(field.computers.size(), session == 2 ? 7u : 5u);
            std::set<int> ids{7};
            for (const FieldEntry& car : field.computers) ids.insert(car.carId);
            EXPECT_EQ(ids.size(), field.computers.size() + 1);
        }
    }
}

TEST(FieldChoice, SingleRaceCountIsClamped) {
    EXPECT_EQ(computerCount(single(12)), 9);
    EXPECT_EQ(computerCount(single(-3)), 0);
    RaceRandom random(1);
    Field alone = chooseField(single(0), random);
    EXPECT_TRUE(alone.computers.empty());
    EXPECT_EQ(alone.playerSlot, 1);
}

}  // namespace
}  // namespace race
