/*
 * Drives the championship's result steps against a real storage box on disk. The fixture stores a
 * known season, a test writes a finishing order under "singleresult" the way a finished race
 * would, calls the step for that session and reads the box back. A heat leads to the A-Main or
 * straight on to the next event, an A-Main leads to the next event, and a season past its last
 * event is settled with a prize. The box carries all state between steps, so saving at the right
 * moment is part of what is tested.
 */
#include "champ/championship.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/champ_setup.h"
#include "tests/app/temp_dir.h"

namespace champ {
namespace {

// A box on disk holding a championship of late models in which the player drives car 5.
class ChampionshipBox : public ::testing::Test {
protected:
    void SetUp() override {
        box = engine::StorageBox::open(file());
        box->store("Coins", 1000);
        box->store("Difficulty", 2);
        box->store("ChampMode", true);
        engine::Random setUp(3);
        ASSERT_TRUE(game::setUpChampionship(*box, "b", 5, setUp));
        // Replaces the drawn start with a fixed one: event 3, cars 5, 1, 2, 3, 4, 6 in heat 1 and
        // 7 to 12 in heat 2. In a heat session the player's car has to lead the list.
        box->store("ChampTrack", 3);
        box->store("ChampHeats", std::string("5,1,2,3,4,6,7,8,9,10,11,12"));
        box->save();
    }
    std::filesystem::path file() const { return dir.path() / "scores.db"; }
    // The program killed and started again: whatever was not saved is gone.
    void restart() {
        box.reset();
        box = engine::StorageBox::open(file());
    }
    void raced(const std::string& record) {
        box->store("singleresult", record);
        box->save();
    }
    // In session 2 the same key holds the A-Main grid instead of the two heats. Its first eight
    // cars start, and the player may stand anywhere among them.
    void atAMain(const std::string& grid) {
        box->store("ChampSession", 2);
        box->store("ChampHeats", grid);
        box->save();
    }
    // The fallback of -1 keeps a missing key from passing as a score of 0.
    int points(int carId) const { return static_cast<int>(box->number("ChampPoints" + std::to_string(carId)).value_or(-1)); }
    double coins() const { return box->number("Coins").value_or(-1); }
    // Everything the step stored is on disk: a kill right after it loses nothing.
    void expectSaved() {
        EXPECT_FALSE(box->has_unsaved_changes());
        // A second box opened on the same file shows what a new launch would read, independent of
        // the first box's own idea of being saved.
        auto disk = engine::StorageBox::open(file());
        EXPECT_EQ(disk->all(), box->all());
    }

    TempDir dir;
    std::unique_ptr<engine::StorageBox> box;
    // SetUp does not reseed this, so the cases of a loop draw on one continuing sequence.
    engine::Random random{7};
};

TEST_F(ChampionshipBox, AQualifierGoesToTheAMainGridWithoutPointsOrCoins) {
    struct Case {
        const char* heat1;
        int place, gridPosition;
    };
    // The grid alternates heat 1 and heat 2 by place, so place p in heat 1 starts at 2p - 1: place
    // 3 gives 5, place 4 gives 7.
    for (const Case& c : {Case{"5,1,2,3,4,6", 1, 1}, {"1,2,5,3,4,6", 3, 5}, {"1,2,3,5,4,6", 4, 7}}) {
        SCOPED_TRACE(c.heat1);
        SetUp();
        raced(c.heat1);
        auto heat = applyHeatResults(*box, random);
        ASSERT_TRUE(heat);
        EXPECT_EQ(heat->place, c.place);
        EXPECT_TRUE(heat->qualified());
        auto next = loadChampionship(*box);
        ASSERT_TRUE(next);
        EXPECT_EQ(next->session, 2);
        EXPECT_EQ(next->track, 3);
        EXPECT_EQ(next->heats, aMainGrid(heat->heat1, heat->heat2));
        EXPECT_EQ(placeIn(next->heats, 5), c.gridPosition);
        EXPECT_EQ(coins(), 1000);
        for (int id = 1; id <= kCars; ++id) EXPECT_EQ(points(id), 0);
        expectSaved();
    }
}

TEST_F(ChampionshipBox, ANonQualifierEndsTheEventWithTheGridsPoints) {
    raced("1,2,3,4,5,6");
    auto heat = applyHeatResults(*box, random);
    ASSERT_TRUE(heat);
    // Fifth in heat 1 means grid position 9, one past the eight starters. With no A-Main to race,
    // points go by grid position instead.
    EXPECT_EQ(heat->place, 5);
    EXPECT_FALSE(heat->qualified());
    EXPECT_EQ(points(1), 20) << "heat 1's winner";
    // The record covers heat 1 alone, so heat 2's order has to come from the returned result.
    EXPECT_EQ(points(heat->heat2[0]), 17) << "heat 2's winner";
    EXPECT_EQ(points(2), 15);
    EXPECT_EQ(points(heat->heat2[3]), 2);
    EXPECT_EQ(points(5), 0) << "the player";
    EXPECT_EQ(points(heat->heat2[4]), 0);
    auto next = loadChampionship(*box);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->track, 4);
    EXPECT_EQ(next->session, 1);
    EXPECT_EQ(next->heats.front(), 5) << "a new line-up, the player first";
    EXPECT_EQ(coins(), 1000);
    expectSaved();
}

TEST_F(ChampionshipBox, TheAMainPaysCoinsAndPointsByPlace) {
    struct Case {
        const char* order;
        int difficulty;
        bool newBestLap;
        int place, coins, playerPoints;
    };
    // The place pays 500 * (9 - place), difficulty 2 adds half of that and difficulty 3 the same
    // again, and a new best lap adds 2000. Third on difficulty 3 gives 3000 + 3000.
    for (const Case& c : {Case{"5,1,2,3,4,6,7,8", 2, true, 1, 4000 + 2000 + 2000, 20},
                          {"1,2,5,3,4,6,7,8", 3, false, 3, 3000 + 3000, 15},
                          {"1,5,2,3,4,6,7,8", 2, false, 2, 3500 + 1750, 17},
                          {"1,2,3,4,6,7,8,5", 1, false, 8, 500, 2}}) {
        SCOPED_TRACE(c.order);
        SetUp();
        box->store("Difficulty", c.difficulty);
        atAMain("1,2,3,4,5,6,7,8,9,10,11,12");
        raced(c.order);
        auto aMain = applyAMainResults(*box, random, c.newBestLap);
        ASSERT_TRUE(aMain);
        EXPECT_EQ(aMain->place, c.place);
        EXPECT_EQ(coins(), 1000 + c.coins);
        EXPECT_EQ(points(5), c.playerPoints);
        EXPECT_EQ(points(1), aMainPoints(placeIn(aMain->order, 1)));
        for (int id = 9; id <= kCars; ++id) EXPECT_EQ(points(id), 0) << "car " << id << " did not start";
        auto next = loadChampionship(*box);
        ASSERT_TRUE(next);
        EXPECT_EQ(next->track, 4);
        EXPECT_EQ(next->session, 1);
        expectSaved();
    }
}

TEST_F(ChampionshipBox, AResultIsAppliedOnceOnlyEvenWhenItsScreenOpensAgainAfterARestart) {
    atAMain("1,2,3,4,5,6,7,8,9,10,11,12");
    raced("5,1,2,3,4,6,7,8");
    ASSERT_TRUE(applyAMainResults(*box, random, false));
    double paid = coins();
    restart();
    EXPECT_FALSE(applyAMainResults(*box, random, false));
    EXPECT_FALSE(applyHeatResults(*box, random)) << "an A-Main's record is not the next heat's";
    EXPECT_EQ(coins(), paid);
    EXPECT_EQ(points(5), 20);
}

TEST_F(ChampionshipBox, ARecordThatIsNotThisRacesOrderChangesNothing) {
    // Heat 1 must be exactly cars 1 to 6 in some order. These are empty, short, with a car of heat
    // 2, with a car twice, too long and with a non-number.
    for (const char* record : {"", "1,2,3", "5,1,2,3,4,7", "5,1,2,3,4,4", "5,1,2,3,4,6,7", "5,1,2,x,4,6"}) {
        SCOPED_TRACE(record);
        raced(record);
        // Taken after the record is stored, so a refused record must also stay in the box.
        auto before = box->all();
        EXPECT_FALSE(applyHeatResults(*box, random));
        EXPECT_EQ(box->all(), before);
    }
}

TEST_F(ChampionshipBox, BrokenKeysReadAsNoChampionship) {
    struct Case {
        const char* key;
        engine::BoxValue value;
    };
    // Track 11 is still valid, as it marks a finished season, so 12 is the first value too high.
    // The heats must be twelve different cars with the player in front.
    for (const Case& c : {Case{"ChampTrack", 12.0}, {"ChampTrack", 0.0}, {"ChampTrack", 2.5}, {"ChampSession", 3.0},
                          {"ChampCar", 13.0}, {"ChampCar", std::string("5")}, {"ChampCarType", 3.0},
                          {"ChampHeats", std::string("5,1,2,3,4,6,7,8,9,10,11")},
                          {"ChampHeats", std::string("5,1,2,3,4,6,7,8,9,10,11,11")},
                          {"ChampHeats", std::string("1,5,2,3,4,6,7,8,9,10,11,12")},
                          {"ChampPoints7", -1.0}, {"ChampPoints12", true}}) {
        SCOPED_TRACE(c.key);
        SetUp();
        // Shows that the season loads before the key is changed, so that one value causes the
        // refusal.
        ASSERT_TRUE(loadChampionship(*box));
        box->store(c.key, c.value);
        EXPECT_FALSE(loadChampionship(*box));
        EXPECT_FALSE(canContinue(*box));
    }
    SetUp();
    atAMain("1,2,3,4,6,7,8,9,5,10,11,12");
    EXPECT_FALSE(loadChampionship(*box)) << "an A-Main the player does not start";
}

TEST_F(ChampionshipBox, ThePrizeIsPaidOnceAcrossRestarts) {
    // One past the tenth event, which is what makes the season over.
    box->store("ChampTrack", 11);
    box->store("ChampPoints5", 30);
    box->store("ChampPoints2", 30);
    box->save();
    auto first = settleFinal(*box);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->paidNow);
    EXPECT_EQ(first->place, 2) << "car 2 ranks above car 5 on equal points";
    EXPECT_EQ(first->prize, 18500);
    EXPECT_EQ(coins(), 1000 + 18500);
    expectSaved();
    restart();
    auto again = settleFinal(*box);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->paidNow);
    EXPECT_EQ(coins(), 1000 + 18500);
    EXPECT_EQ(box->boolean("ChampPayout"), true);
}

TEST_F(ChampionshipBox, NoPrizeBeforeTheSeasonIsOver) {
    EXPECT_FALSE(settleFinal(*box));
    EXPECT_EQ(coins(), 1000);
    EXPECT_EQ(box->boolean("ChampPayout"), false);
}

}  // namespace
}  // namespace champ
