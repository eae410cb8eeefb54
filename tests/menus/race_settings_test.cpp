/*
 * Checks the screen before a single race, where upgrades are bought and laps and opponents are
 * set. Tests store coins or counts, open the screen, tap, and then compare the box on disk with
 * what is shown, where an alpha of 0.5 marks a button as used up or at its bound. Upgrades last
 * for one visit while spent coins stay spent, so reopening the screen matters to the outcome.
 */
#include <gtest/gtest.h>

#include "menu_fixture.h"

namespace {

class RaceSettings : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        standIn({"game"});
    }
    void openWith(double coins) {
        scores->store("Coins", coins);
        open("racesettings");
    }
    // Both buy buttons show the same picture and are told apart by drawing order, engine first.
    // They are looked up on each call, so after a reopening the test sees the new scene's button.
    std::shared_ptr<engine::Image> engineButton() { return picture("images/butbuynow.png", 0); }
    std::shared_ptr<engine::Image> tyreButton() { return picture("images/butbuynow.png", 1); }
};

TEST_F(RaceSettings, EveryVisitTakesTheUpgradesOffAgain) {
    scores->store("EngineUpgrade", 10);
    scores->store("TyreUpgrade", 10);
    openWith(20000);
    EXPECT_EQ(reopened()->number("EngineUpgrade"), 0);
    EXPECT_EQ(reopened()->number("TyreUpgrade"), 0);
    tapOn(engineButton());
    EXPECT_EQ(reopened()->number("EngineUpgrade"), 10);
    tapOn("images/butback.png");
    open("racesettings");
    EXPECT_FLOAT_EQ(engineButton()->alpha, 1.0f);
    EXPECT_EQ(reopened()->number("EngineUpgrade"), 0);
    // 20000 less one upgrade at 5000; taking the upgrade off gives nothing back.
    EXPECT_EQ(reopened()->number("Coins"), 15000) << "the coins stay spent";
}

TEST_F(RaceSettings, FiveThousandCoinsBuyOneUpgradeAndTheSecondBringsUpTheAlert) {
    openWith(5000);
    EXPECT_FALSE(showsText("BOUGHT"));
    tapOn(engineButton());
    EXPECT_FLOAT_EQ(engineButton()->alpha, 0.5f);
    std::vector<std::shared_ptr<engine::Text>> marks;
    for (auto& t : texts())
        if (t->text() == "BOUGHT" && t->shownOnScreen()) marks.push_back(t);
    ASSERT_EQ(marks.size(), 1u) << "the bought upgrade is marked, the other is not";
    // Equal heights show that the mark stands in the engine's row and not in the tyres'.
    EXPECT_EQ(marks[0]->toContent({0, 0}).y, engineButton()->toContent({0, 0}).y);
    EXPECT_EQ(reopened()->number("Coins"), 0);
    EXPECT_EQ(rt->audio().plays().back().sound, game->sounds.MoneySound);
    EXPECT_EQ(rt->audio().plays().back().channel, 5);
    EXPECT_TRUE(showsText("0"));
    tapOn(tyreButton());
    EXPECT_EQ(alertTitle(), "OOPS! Not Enough Coins");
    answerAlert(1);
    EXPECT_EQ(reopened()->number("TyreUpgrade"), 0);
    EXPECT_FLOAT_EQ(tyreButton()->alpha, 1.0f);
}

TEST_F(RaceSettings, OneCoinShortChangesNothing) {
    openWith(4999);
    tapOn(tyreButton());
    EXPECT_EQ(alertTitle(), "OOPS! Not Enough Coins");
    answerAlert(1);
    EXPECT_EQ(reopened()->number("Coins"), 4999);
    EXPECT_FLOAT_EQ(engineButton()->alpha, 1.0f);
    EXPECT_FLOAT_EQ(tyreButton()->alpha, 1.0f);
}

TEST_F(RaceSettings, ASecondTapOnABoughtUpgradeDoesNothing) {
    // Enough for two upgrades, so a second charge would show: 7000 must be left, not 2000.
    openWith(12000);
    tapOn(tyreButton());
    tapOn(tyreButton());
    EXPECT_EQ(alertTitle(), "");
    EXPECT_EQ(reopened()->number("Coins"), 7000);
}

TEST_F(RaceSettings, LapsAndOpponentsStopAtTheirBoundsWithThatButtonDimmed) {
    struct Case {
        const char* key;
        double start;
        size_t row;  // 0 laps, 1 opponents
        const char* button;
        int taps;
        double end;
        bool dimmedAfter;
    };
    // Laps run from 3 to 30 and opponents from 1 to 9. From 28 laps, five taps give 29 and 30, and
    // the other three change nothing. The last case stays inside the bounds, so its button must
    // not be dimmed.
    const std::vector<Case> cases = {
        {"NoLapsSingle", 28, 0, "images/butup.png", 5, 30, true},
        {"NoLapsSingle", 4, 0, "images/butdown.png", 3, 3, true},
        {"NoOppSingle", 8, 1, "images/butup.png", 4, 9, true},
        {"NoOppSingle", 2, 1, "images/butdown.png", 4, 1, true},
        {"NoOppSingle", 1, 1, "images/butup.png", 1, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " from " + std::to_string(c.start));
        scores->store(c.key, c.start);
        open("racesettings");
        // Each row has its own up and down button, so the row number is also the picture's index.
        for (int i = 0; i < c.taps; ++i) tapOn(c.button, c.row);
        EXPECT_EQ(reopened()->number(c.key), c.end);
        EXPECT_EQ(picture(c.button, c.row)->alpha == 0.5f, c.dimmedAfter);
        EXPECT_TRUE(showsText(std::to_string(static_cast<int>(c.end))));
    }
}

TEST_F(RaceSettings, StartRaceOpensTheLoadingScreenAndBackTheTracks) {
    open("racesettings");
    tapOn("images/butstartrace.png");
    EXPECT_EQ(scenes->currentName(), "loading");
    open("racesettings");
    key("back");
    EXPECT_EQ(scenes->currentName(), "selecttrack");
}

}  // namespace
