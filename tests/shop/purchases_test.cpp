/*
 * Checks the shop's prices and its two kinds of purchase against a StorageBox in a temporary
 * folder. Each purchase case stores coins and what is already owned, saves, buys once, and
 * compares the result with what a second box opened on the same file reads. Since the tests do not
 * save after buying, the purchase has to do so itself.
 */
#include "shop/purchases.h"

#include <gtest/gtest.h>

#include "tests/app/temp_dir.h"

namespace {

using shop::Purchase;

TEST(CarPrice, IsTheBasePricePlusThreeThousandPerCarIdAndClassAboveTheFirst) {
    struct Case {
        int classIndex, carId, price;
    };
    // The surcharge multiplies car id and class: car 12 costs 95000 in class 1, and class 4 adds
    // 3000 * 12 * 3 = 108000, which makes 203000. Car 1 has a base price of 0, so in class 4 it
    // costs 3000 * 1 * 3 = 9000.
    for (const Case& c : std::vector<Case>{{1, 1, 0},     {1, 2, 0},      {1, 3, 5000},  {1, 12, 95000},
                                           {2, 4, 21000}, {3, 7, 77000},  {4, 1, 9000},  {4, 12, 203000}})
        EXPECT_EQ(shop::carPrice(c.classIndex, c.carId), c.price) << "class " << c.classIndex << " car " << c.carId;
}

// Each case starts from a box with `coins` and the car's owned flag as given, buys, and checks the
// outcome both in memory and on disk, read back through a second connection.
TEST(BuyCar, ChargesAndGivesTheCarTogetherOrNotAtAll) {
    struct Case {
        const char* what;
        int classIndex, carId;
        double coins;
        bool ownedBefore;
        Purchase result;
        double coinsAfter;
        bool ownedAfter;
    };
    // The cars that do not exist are tried with 500000 coins, so that NotForSale cannot be
    // mistaken for a lack of money. Every outcome but Bought leaves coins and ownership as they
    // were.
    const std::vector<Case> cases = {
        {"enough coins", 1, 3, 7000, false, Purchase::Bought, 2000, true},
        {"exactly the price", 4, 12, 203000, false, Purchase::Bought, 0, true},
        {"one coin short", 2, 5, 29999, false, Purchase::NotEnoughCoins, 29999, false},
        {"no coins", 3, 3, 0, false, Purchase::NotEnoughCoins, 0, false},
        {"a car owned from the start", 3, 2, 50000, true, Purchase::AlreadyOwned, 50000, true},
        {"a car bought before", 2, 9, 500000, true, Purchase::AlreadyOwned, 500000, true},
        {"no such car", 1, 13, 500000, false, Purchase::NotForSale, 500000, false},
        {"no such class", 5, 1, 500000, false, Purchase::NotForSale, 500000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        auto box = engine::StorageBox::open(dir.path() / "scores.db");
        box->store("Coins", c.coins);
        box->store(shop::ownedKey(c.classIndex, c.carId), c.ownedBefore);
        // Saving first makes sure that unsaved changes found after the purchase could come only
        // from buyCar.
        box->save();

        EXPECT_EQ(shop::buyCar(*box, c.classIndex, c.carId), c.result);
        EXPECT_FALSE(box->has_unsaved_changes());
        auto disk = engine::StorageBox::open(dir.path() / "scores.db");
        for (auto* view : {box.get(), disk.get()}) {
            EXPECT_EQ(view->number("Coins"), c.coinsAfter);
            EXPECT_EQ(shop::ownsCar(*view, c.classIndex, c.carId), c.ownedAfter);
        }
    }
}

TEST(BuyUpgrade, CostsFiveThousandAndFitsTenForOneRace) {
    struct Case {
        const char* what;
        std::string key;
        double coins, fittedBefore;
        Purchase result;
        double coinsAfter, fittedAfter;
    };
    // A purchase takes 5000 coins and sets the count from 0 to 10, so 12000 coins become 7000.
    // With 10 already fitted, nothing is charged or added.
    const std::vector<Case> cases = {
        {"exactly enough", "EngineUpgrade", 5000, 0, Purchase::Bought, 0, 10},
        {"plenty", "TyreUpgrade", 12000, 0, Purchase::Bought, 7000, 10},
        {"one coin short", "TyreUpgrade", 4999, 0, Purchase::NotEnoughCoins, 4999, 0},
        {"already fitted", "EngineUpgrade", 9000, 10, Purchase::AlreadyOwned, 9000, 10},
        {"no such upgrade", "TurboUpgrade", 9000, 0, Purchase::NotForSale, 9000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        auto box = engine::StorageBox::open(dir.path() / "scores.db");
        box->store("Coins", c.coins);
        // This stores a value under "TurboUpgrade" as well, so a key present in the box does not
        // make an upgrade one that is for sale.
        box->store(c.key, c.fittedBefore);
        box->save();

        EXPECT_EQ(shop::buyUpgrade(*box, c.key), c.result);
        auto disk = engine::StorageBox::open(dir.path() / "scores.db");
        EXPECT_EQ(disk->number("Coins"), c.coinsAfter);
        EXPECT_EQ(disk->number(c.key), c.fittedAfter);
    }
}

}  // namespace
