/*
 * Drives the car selection scene: a tap on a class tile brings in that class's cars, the arrows
 * step through its twelve cars, and either the unlock or the continue button acts on the car
 * shown. What continuing writes and where it leads depend on the game mode, which each test sets
 * before the scene opens. Pictures are judged by their alpha: 1 is lit, 0.5 dimmed and 0 hidden.
 * Purchases are checked on disk as well as on screen.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/text_functions.h"
#include "menu_fixture.h"
#include "shop/purchases.h"

namespace {

class Garage : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        standIn({"selecttrack", "multi", "champsettings"});
    }
    // Opens the garage in a mode and chooses a class (1 midgets .. 4 sprint cars).
    void chooseClass(game::GameMode mode, int classIndex) {
        game->g.mode = mode;
        open("selectcar");
        // Classes count from 1 and pictures from 0, so class 3 taps the tile at index 2. The tiles
        // are told apart only by drawing order, as they share one picture file.
        tapOn("images/carbg.png", static_cast<size_t>(classIndex - 1));
        settle();
    }
    void right() {
        tapOn("images/butright.png");
        // An arrow tapped during a change is ignored, so each step has to finish before the next
        // one.
        settle();
    }
    float alphaOf(const std::string& path) { return picture(path)->alpha; }
};

TEST_F(Garage, ChoosingAClassShowsItsCurrentCarReadyToRace) {
    scores->store("CurrentCar3", 1);
    chooseClass(game::GameMode::Single, 3);
    EXPECT_EQ(game->g.carClass, race::CarClass::LateModel);
    EXPECT_TRUE(showsText("Ready to race!"));
    EXPECT_FLOAT_EQ(alphaOf("images/butleft.png"), 0.5f);
    EXPECT_FLOAT_EQ(alphaOf("images/butright.png"), 1.0f);
    EXPECT_FLOAT_EQ(alphaOf("images/butcontinue.png"), 1.0f);
    EXPECT_FLOAT_EQ(alphaOf("images/butunlock.png"), 0.0f);
    EXPECT_FLOAT_EQ(alphaOf("images/late1.png"), 1.0f);
    EXPECT_FLOAT_EQ(alphaOf("images/carbg.png"), 0.0f) << "the class tiles are gone";
}

TEST_F(Garage, ASecondArrowTapDuringTheChangeIsIgnoredAndTheEndsAreDimmed) {
    chooseClass(game::GameMode::Single, 1);
    tapOn("images/butright.png");
    // Five ticks leave the change still under way, so the second tap must be dropped: car 2 ends
    // up shown, not car 3.
    run(5);
    tapOn("images/butright.png");
    settle();
    EXPECT_FLOAT_EQ(alphaOf("images/midg2.png"), 1.0f);
    EXPECT_FLOAT_EQ(alphaOf("images/midg3.png"), 0.0f);
    // From car 2, ten steps reach car 12, the last one.
    for (int i = 0; i < 10; ++i) right();
    EXPECT_FLOAT_EQ(alphaOf("images/midg12.png"), 1.0f);
    EXPECT_FLOAT_EQ(alphaOf("images/butright.png"), 0.5f);
    right();
    EXPECT_FLOAT_EQ(alphaOf("images/midg12.png"), 1.0f) << "a tap on the dimmed arrow does nothing";
}

TEST_F(Garage, AnArrowTappedWhileTheClassMovesInStillEndsInTheFinalLayout) {
    for (int tick : {1, 5, 10, 14}) {  // all within the 500 ms of the move
        SCOPED_TRACE(tick);
        game->g.mode = game::GameMode::Single;
        open("selectcar");
        tapOn("images/carbg.png", 1);  // the modifieds, current car 1
        run(tick);
        tapOn("images/butright.png");
        // Long enough for both the class's move and the car change to end, whichever tick the
        // arrow was tapped at.
        run(30);
        // The padlock serves as the reference for the final place. Every car of the class must end
        // there at full size, the hidden ones too, since a car left astray would show up wrongly
        // when stepped to later.
        const engine::Point padlock = picture("images/padlock.png")->toContent({0, 0});
        for (int car = 1; car <= 12; ++car) {
            // The local variable hides the method of the same name, even in its own initializer,
            // so the call needs this->.
            auto picture = this->picture("images/mod" + std::to_string(car) + ".png");
            ASSERT_TRUE(picture);
            const engine::Point at = picture->toContent({0, 0});
            EXPECT_FLOAT_EQ(at.x, padlock.x) << "car " << car;
            EXPECT_FLOAT_EQ(at.y, padlock.y) << "car " << car;
            EXPECT_FLOAT_EQ(picture->xScale, 1.0f) << "car " << car;
            EXPECT_FLOAT_EQ(picture->alpha, car == 2 ? 1.0f : 0.0f) << "car " << car;
        }
    }
}

TEST_F(Garage, ALockedCarShowsItsPriceWithTheUnlockButton) {
    chooseClass(game::GameMode::Single, 2);
    right();
    right();
    EXPECT_TRUE(showsText("14,000"));
    // Ties the text on screen to the price table: two steps from car 1 lead to car 3 of class 2.
    EXPECT_EQ(shop::carPrice(2, 3), 14000);
    EXPECT_FLOAT_EQ(alphaOf("images/padlock.png"), 1.0f);
    EXPECT_FLOAT_EQ(alphaOf("images/butunlock.png"), 1.0f);
    EXPECT_FLOAT_EQ(alphaOf("images/butcontinue.png"), 0.0f);
    EXPECT_FALSE(showsText("Ready to race!"));
}

TEST_F(Garage, BuyingWithTheExactPriceLeavesNoCoinsAndTheCarReady) {
    scores->store("Coins", 23000);  // late model 3: 5,000 + 2 x 3 x 3,000
    chooseClass(game::GameMode::Single, 3);
    right();
    right();
    // The balance equals the price, so a purchase must need no more than the price itself. The
    // checks follow without a wait, so the tap has to buy, save and redraw at once.
    tapOn("images/butunlock.png");
    EXPECT_EQ(alertTitle(), "");
    EXPECT_EQ(reopened()->number("Coins"), 0);
    EXPECT_EQ(reopened()->boolean("Cars33"), true);
    EXPECT_TRUE(showsText("Ready to race!"));
    EXPECT_TRUE(showsText("0")) << "the coin header shows the new balance";
    EXPECT_FLOAT_EQ(alphaOf("images/butcontinue.png"), 1.0f);
    EXPECT_FALSE(picture("images/butunlock.png")->shownOnScreen());
    // back() on an empty list is undefined, so the test stops here if nothing was played.
    ASSERT_FALSE(rt->audio().plays().empty());
    EXPECT_EQ(rt->audio().plays().back().sound, game->sounds.MoneySound);
    EXPECT_EQ(rt->audio().plays().back().channel, 3);
}

TEST_F(Garage, TooFewCoinsBringUpTheAlertAndChangeNothing) {
    // One coin less than the 23,000 that late model 3 costs.
    scores->store("Coins", 22999);
    chooseClass(game::GameMode::Single, 3);
    right();
    right();
    tapOn("images/butunlock.png");
    EXPECT_EQ(alertTitle(), "OOPS! Not Enough Coins");
    answerAlert(1);
    EXPECT_EQ(alertTitle(), "");
    EXPECT_EQ(reopened()->number("Coins"), 22999);
    EXPECT_EQ(reopened()->boolean("Cars33"), false);
    EXPECT_FLOAT_EQ(alphaOf("images/butunlock.png"), 1.0f);
}

TEST_F(Garage, TheShopOnlyLooksAndBuys) {
    scores->store("Coins", 100000);
    chooseClass(game::GameMode::Shop, 1);
    EXPECT_TRUE(showsText("Unlocked"));
    EXPECT_FLOAT_EQ(alphaOf("images/butcontinue.png"), 0.0f);
    // tapOn() taps the picture's place whatever its alpha, so this proves that the hidden button
    // does not react.
    tapOn("images/butcontinue.png");
    settle();
    EXPECT_EQ(scenes->currentName(), "selectcar");
    right();
    right();
    tapOn("images/butunlock.png");
    EXPECT_TRUE(showsText("Unlocked"));
    EXPECT_FLOAT_EQ(alphaOf("images/butcontinue.png"), 0.0f);
    // The third midget costs 5,000, taken from 100,000.
    EXPECT_EQ(stored("Coins"), 95000);
}

TEST_F(Garage, ConfirmingASingleRaceCarStoresItAndGoesToTheTracks) {
    chooseClass(game::GameMode::Single, 4);
    // Car 2 needs no purchase here, so continue is available after one step.
    right();
    tapOn("images/butcontinue.png");
    EXPECT_EQ(scenes->currentName(), "selecttrack");
    EXPECT_EQ(game->g.carClass, race::CarClass::Sprint);
    EXPECT_EQ(reopened()->number("CurrentCar4"), 2);
}

TEST_F(Garage, AnOnlineCarGoesBackToTheLobbyAndLeavesTheCurrentCar) {
    chooseClass(game::GameMode::Online, 2);
    // Asks pictures() because picture() would itself record a failure when nothing is found.
    EXPECT_TRUE(pictures("images/butback.png").empty());
    right();
    tapOn("images/butcontinue.png");
    EXPECT_EQ(scenes->currentName(), "multi");
    EXPECT_EQ(stored("MultiCar"), 2);
    EXPECT_EQ(stored("MultiCarType"), 2);
    EXPECT_EQ(stored("CurrentCar2"), 1);
}

TEST_F(Garage, TheBackKeyLeadsToTheLobbyInOnlineModeAndToTheMenuOtherwise) {
    standIn({"menu"});
    game->g.mode = game::GameMode::Online;
    open("selectcar");
    key("back");
    EXPECT_EQ(scenes->currentName(), "multi");
    game->g.mode = game::GameMode::Single;
    open("selectcar");
    key("back");
    EXPECT_EQ(scenes->currentName(), "menu");
}

TEST_F(Garage, AChampionshipCarWritesANewChampionship) {
    scores->store("CarNumber", 9);
    chooseClass(game::GameMode::Champ, 1);
    right();
    tapOn("images/butcontinue.png");
    EXPECT_EQ(scenes->currentName(), "champsettings");
    auto disk = reopened();
    EXPECT_EQ(disk->text("ChampCarType"), "s");
    EXPECT_EQ(disk->number("ChampCar"), 2);
    EXPECT_EQ(disk->number("CurrentCar1"), 1) << "the class's current car stays";
    auto numbers = game::splitit(disk->text("ChampNumbers").value_or(""), ',');
    ASSERT_EQ(numbers.size(), 12u);
    // Index 1 is car 2, the player's, which must carry the stored CarNumber.
    EXPECT_EQ(numbers[1], "9");
    EXPECT_EQ(std::set<std::string>(numbers.begin(), numbers.end()).size(), 12u);
}

using GarageAlone = MenuFixture;  // without stand-ins for the scenes that follow

TEST_F(GarageAlone, ASceneThisBuildLacksIsReportedAndNothingIsWritten) {
    // With the target scene gone, continuing must fail before the championship is written;
    // otherwise the box would hold a new championship that the player never reached.
    scenes->remove("champsettings");
    game->g.mode = game::GameMode::Champ;
    open("selectcar");
    tapOn("images/carbg.png", 2);
    settle();
    tapOn("images/butcontinue.png");
    EXPECT_EQ(alertTitle(), "Not Available");
    EXPECT_EQ(scenes->currentName(), "selectcar");
    EXPECT_FALSE(scores->contains("ChampCar"));
}

}  // namespace
