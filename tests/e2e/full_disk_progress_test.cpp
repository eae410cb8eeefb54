// The disk fills up while the player earns and spends: every screen that pays or charges says that
// the progress was not saved, keeps it, and the first save after space returns stores all of it.
#include <gtest/gtest.h>

#include "tests/engine/full_disk.h"
#include "tests/menus/menu_fixture.h"

namespace {

constexpr int kMoreThanAnyCountUp = 300;
constexpr const char* kNotSaved = "Progress Not Saved";

class FullDiskProgress : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        standIn({"menu", "multi", "champstart", "champfinal"});
        scores->store("Coins", 1000);
        scores->store("Difficulty", 2);
        ASSERT_TRUE(scores->save());
    }
    void TearDown() override {
        MenuFixture::TearDown();
        scores.reset();  // its files go through the disk below, which ends with the test
    }
    // Opens a paying screen on the full disk and lets it count up.
    void openOnFullDisk(const std::string& scene) {
        ASSERT_TRUE(scores->save());
        disk.full = true;
        scenes->gotoScene(scene);
        run(kMoreThanAnyCountUp);
    }
    double onDisk(const std::string& key) { return reopened()->number(key).value_or(-1); }
    std::string shownBalance() const {
        for (auto& t : texts())
            if (t->x == 415) return t->text();
        return "";
    }
    // Space returns and the player leaves by the screen's own button.
    void freeSpaceAndLeave(const std::string& button) {
        answerAlert(1);
        disk.full = false;
        tapOn(button);
        run(40);
    }

    FullDiskShim disk;
};

}  // namespace

TEST_F(FullDiskProgress, RaceResultsKeepThePayoutUntilItCanBeStored) {
    scores->store("singleresult", std::string("1,2,3,4,5,6,7,8"));
    game->g.carClass = race::CarClass::LateModel;
    scores->store("CurrentCar3", 1);
    game->g.lastRace.newBestLap = false;
    openOnFullDisk("results");
    EXPECT_EQ(alertTitle(), kNotSaved);
    EXPECT_EQ(stored("Coins"), 1000 + 4000 + 2000) << "kept in memory";
    EXPECT_EQ(shownBalance(), "7,000") << "what is counted up is pending, not lost";
    EXPECT_EQ(onDisk("Coins"), 1000);

    freeSpaceAndLeave("images/butback.png");
    EXPECT_EQ(scenes->currentName(), "menu");
    EXPECT_EQ(onDisk("Coins"), 7000) << "stored on leaving the screen";
    EXPECT_FALSE(scores->has_unsaved_changes());
}

TEST_F(FullDiskProgress, OnlineResultsKeepThePayoutUntilItCanBeStored) {
    scores->store("multiresult", std::string("me,op"));
    game->g.lastRace.newBestLap = true;
    game->g.online.finalTime = 500;
    game->g.challenge.carId = 7;
    game->g.challenge.carClass = race::CarClass::Modified;
    openOnFullDisk("multiresults");
    EXPECT_EQ(alertTitle(), kNotSaved);
    EXPECT_EQ(shownBalance(), "5,000");
    EXPECT_EQ(onDisk("Coins"), 1000);

    freeSpaceAndLeave("images/butback.png");
    EXPECT_EQ(scenes->currentName(), "multi");
    EXPECT_EQ(onDisk("Coins"), 5000);
}

TEST_F(FullDiskProgress, AnAMainKeepsItsPointsAndPayoutUntilTheyCanBeStored) {
    scores->store("ChampMode", true);
    scores->store("ChampPayout", false);
    scores->store("ChampCarType", std::string("b"));
    scores->store("ChampCar", 5);
    scores->store("ChampTrack", 6);
    scores->store("ChampSession", 2);
    scores->store("ChampHeats", std::string("1,2,3,4,5,6,7,8,9,10,11,12"));
    for (int id = 1; id <= 12; ++id) scores->store("ChampPoints" + std::to_string(id), 0);
    scores->store("singleresult", std::string("1,5,2,3,4,6,7,8"));
    game->g.mode = game::GameMode::Champ;
    game->g.lastRace.newBestLap = false;
    openOnFullDisk("champresults");
    EXPECT_EQ(alertTitle(), kNotSaved);
    EXPECT_EQ(stored("ChampTrack"), 7);
    EXPECT_EQ(shownBalance(), "6,250");
    EXPECT_EQ(onDisk("ChampTrack"), 6);
    EXPECT_EQ(onDisk("Coins"), 1000);

    freeSpaceAndLeave("images/butcontinue.png");
    EXPECT_EQ(scenes->currentName(), "champstart");
    EXPECT_EQ(onDisk("Coins"), 1000 + 3500 + 1750);
    EXPECT_EQ(onDisk("ChampTrack"), 7);
    EXPECT_GT(onDisk("ChampPoints5"), 0);
}

// A purchase is all or nothing: refused, it takes no coins, and earlier pending coins stay.
TEST_F(FullDiskProgress, ACarPurchaseOnAFullDiskTakesNothingAndKeepsWhatIsPending) {
    scores->store("Coins", 30000);
    game->g.mode = game::GameMode::Single;
    open("selectcar");
    tapOn("images/carbg.png", 2);  // late models
    run(20);
    disk.full = true;
    scores->store("Coins", 33000);  // a pending payout from an earlier screen
    ASSERT_FALSE(scores->save());
    for (int i = 0; i < 2; ++i) {
        tapOn("images/butright.png");
        run(20);
    }
    tapOn("images/butunlock.png");
    EXPECT_EQ(alertTitle(), "Purchase Failed");
    EXPECT_EQ(stored("Coins"), 33000);
    EXPECT_EQ(scores->boolean("Cars33"), false);
    answerAlert(1);

    disk.full = false;
    tapOn("images/butunlock.png");
    EXPECT_EQ(alertTitle(), "");
    EXPECT_EQ(onDisk("Coins"), 33000 - 23000);
    EXPECT_EQ(reopened()->boolean("Cars33"), true);
}
