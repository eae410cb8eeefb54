// The championship's screens driven as a player would: taps, the keyboard and a gamepad.

#include <gtest/gtest.h>

#include "game/text_functions.h"
#include "champ/championship.h"
#include "tests/menus/menu_fixture.h"

namespace {

constexpr float kDisabled = 0.3f;

// Writes a championship straight into the score box, so a test can begin at any event without
// racing up to it, and adds shorthands for gamepad keys, waiting and finding texts.
class ChampScreens : public MenuFixture {
protected:
    // A running championship of late models; the player drives car 5.
    void championship(int track, int session, const std::string& heats, std::array<int, 12> points = {},
                      const std::string& classCode = "b") {
        // Session 1 is the heats and session 2 the A-Main. The heats list holds car ids: in
        // session 1 the first six entries race in heat 1 and the other six in heat 2; in session 2
        // the list is the A-Main grid from the front.
        scores->store("ChampMode", true);
        scores->store("ChampPayout", false);
        scores->store("ChampCarType", classCode);
        scores->store("ChampCar", 5);
        scores->store("ChampTrack", track);
        scores->store("ChampSession", session);
        scores->store("ChampHeats", heats);
        // Car ids start at 1 and the array at 0, so the player's points, car 5, are points[4].
        for (int id = 1; id <= 12; ++id) scores->store("ChampPoints" + std::to_string(id), points[static_cast<size_t>(id - 1)]);
        // The mode is a global that starts empty and is not among the stored values, so a test
        // that opens a championship scene directly has to set it.
        game->g.mode = game::GameMode::Champ;
    }
    std::string at() const { return scenes->currentName(); }
    // A whole press and release; the third value, set in both events, marks them as a gamepad's.
    void pad(const std::string& name) {
        rt->key({name, true, true});
        rt->key({name, false, true});
    }
    // Runs until `scene` is shown and has faded in; false when it never comes.
    bool runUntil(const std::string& scene, int ticks = 30 * 120) {
        // The default limit is 3600 ticks, two minutes at 30 ticks a second, which leaves room for
        // a whole race. Stepping goes on through the fade, so a tap made right after this call
        // meets a scene at rest.
        for (int i = 0; i < ticks && (at() != scene || scenes->fading()); ++i) rt->step();
        // Asked again because the loop also ends when the ticks run out.
        return at() == scene && !scenes->fading();
    }
    std::vector<std::shared_ptr<engine::Text>> named(const std::string& name) const {
        std::vector<std::shared_ptr<engine::Text>> found;
        for (auto& t : texts())
            if (t->name == name) found.push_back(t);
        return found;
    }
    // The balance is known only by its x of 415; if no text stands there the result is empty.
    std::string shownBalance() const {
        for (auto& t : texts())
            if (t->x == 415) return t->text();
        return "";
    }
};

TEST_F(ChampScreens, TheFirstChampionshipCannotBeContinuedAndStartsWithoutAsking) {
    game->g.mode = game::GameMode::Champ;
    open("startchamp");
    EXPECT_FLOAT_EQ(picture("images/butchamp2.png")->alpha, kDisabled);
    tapOn("images/butchamp2.png");
    // Gives an unwanted scene change the time to show itself before the name is checked.
    settle();
    EXPECT_EQ(at(), "startchamp");
    tapOn("images/butchamp1.png");
    EXPECT_EQ(alertTitle(), "");
    EXPECT_TRUE(runUntil("selectcar"));
    EXPECT_EQ(game->g.mode, game::GameMode::Champ);
}

TEST_F(ChampScreens, OverwritingAsksFirstAndTheGaragesBackKeepsTheOldChampionship) {
    championship(4, 1, "5,1,2,3,4,6,7,8,9,10,11,12", {3, 0, 0, 0, 20});
    open("startchamp");
    // A copy of the whole box, compared at the end: agreeing to overwrite must change nothing
    // stored until the player goes further than the garage.
    auto before = scores->all();
    tapOn("images/butchamp1.png");
    EXPECT_EQ(alertTitle(), "Overwrite previous game?");
    // Button 2 declines and stays on the screen; button 1, further down, goes on to the garage.
    answerAlert(2);
    settle();
    EXPECT_EQ(at(), "startchamp");
    tapOn("images/butchamp1.png");
    answerAlert(1);
    ASSERT_TRUE(runUntil("selectcar"));
    key("back");
    ASSERT_TRUE(runUntil("menu"));
    EXPECT_EQ(scores->all(), before);
}

TEST_F(ChampScreens, EveryWayIntoACompletedChampionshipEndsOnTheFinal) {
    // The last event is on track 10, so a stored track of 11 means that the season is over.
    championship(11, 1, "5,1,2,3,4,6,7,8,9,10,11,12");
    // Marked as paid already, so the visits to the final below are those of a player coming back.
    scores->store("ChampPayout", true);
    open("startchamp");
    tapOn("images/butchamp2.png");
    EXPECT_TRUE(runUntil("champfinal"));
    open("champstart");
    EXPECT_TRUE(runUntil("champfinal")) << "the event screen moves on by itself";
    tapOn("images/butstandings.png");
    ASSERT_TRUE(runUntil("champstandings"));
    key("back");
    EXPECT_TRUE(runUntil("champfinal"));
}

TEST_F(ChampScreens, LapCountersStopAtTheirLimitsAndSaveEachChange) {
    championship(1, 1, "5,1,2,3,4,6,7,8,9,10,11,12");
    // Starts out false so that the two ways out can be told apart: back leaves it false, Continue
    // sets it.
    scores->store("ChampMode", false);
    // Both limits at once: 30 is the most for the first counter and 3 the least for the second.
    // The up arrow of the one and the down arrow of the other are therefore dim, and tapping them
    // changes nothing. One step down to 29 brings the first up arrow back to full opacity.
    scores->store("NoLapsChamp1", 30);
    scores->store("NoLapsChamp2", 3);
    open("champsettings");
    EXPECT_FLOAT_EQ(picture("images/butup.png", 0)->alpha, 0.5f);
    EXPECT_FLOAT_EQ(picture("images/butdown.png", 1)->alpha, 0.5f);
    tapOn("images/butup.png", 0);
    tapOn("images/butdown.png", 1);
    EXPECT_EQ(stored("NoLapsChamp1"), 30);
    EXPECT_EQ(stored("NoLapsChamp2"), 3);
    tapOn("images/butdown.png", 0);
    EXPECT_EQ(reopened()->number("NoLapsChamp1"), 29);
    EXPECT_TRUE(showsText("29"));
    EXPECT_FLOAT_EQ(picture("images/butup.png", 0)->alpha, 1.0f);
    key("back");
    ASSERT_TRUE(runUntil("selectcar"));
    EXPECT_EQ(scores->boolean("ChampMode"), false) << "the back way confirms nothing";
    open("champsettings");
    tapOn("images/butcontinue.png");
    ASSERT_TRUE(runUntil("champstart"));
    EXPECT_EQ(reopened()->boolean("ChampMode"), true);
}

TEST_F(ChampScreens, TheGridShowsThePlayersPositionInYellow) {
    // The player placed 3rd in heat 1: the A-Main grid has the car at position 5.
    championship(2, 2, "1,7,2,8,5,9,3,10,4,11,6,12");
    // The grid takes the two heats' finishers in turn, so the nth of heat 1 starts at 2n - 1: 3rd
    // gives position 5, where the list has car 5.
    open("champstart");
    EXPECT_EQ(pictures("images/amain.png").size(), 1u);
    EXPECT_TRUE(pictures("images/heat1.png").empty());
    auto mine = named("player");
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0]->text(), "5");
    // Back to session 1, where car 7 opens the second half of the list and so belongs to heat 2.
    championship(2, 1, "5,1,2,3,4,6,7,8,9,10,11,12");
    open("champstart");
    EXPECT_EQ(pictures("images/heat2.png").size(), 1u);
    EXPECT_EQ(pictures("images/late7.png").size(), 1u);
}

// The event screen names its track by the same name plate as track selection and the race browser.
TEST_F(ChampScreens, TheEventScreenNamesItsTrack) {
    for (int track : {1, 4, 10}) {
        championship(track, 1, "5,1,2,3,4,6,7,8,9,10,11,12");
        open("champstart");
        EXPECT_EQ(pictures("images/speedway" + std::to_string(track) + ".png").size(), 1u) << track;
        EXPECT_TRUE(pictures("images/speedway.png").empty()) << track;
    }
}

TEST_F(ChampScreens, TheStandingsRankTiesByCarIdAndMarkThePlayer) {
    // Cars 3 and 8 tie on 40 points and take ranks 1 and 2, which leaves rank 3 to the player's 12
    // points; the nine cars without points follow.
    championship(5, 1, "5,1,2,3,4,6,7,8,9,10,11,12", {0, 0, 40, 0, 12, 0, 0, 40, 0, 0, 0, 0});
    open("champstandings");
    for (const char* rank : {"1: ", "2: ", "3: ", "12: "}) EXPECT_TRUE(showsText(rank)) << rank;
    auto mine = named("player");
    // The player's row has two marked texts, the rank first and then the points.
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[0]->text(), "3: ");
    EXPECT_EQ(mine[1]->text(), "12 Pts");
    // A smaller y is higher on the screen.
    EXPECT_LT(picture("images/late3.png")->y, picture("images/late8.png")->y) << "car 3 ranks above car 8";
    EXPECT_EQ(pictures("images/carbgc2.png").size(), 1u);
    key("back");
    EXPECT_TRUE(runUntil("champstart"));
}

TEST_F(ChampScreens, RaceSettingsResetTheUpgradesAndSellThemForOneRace) {
    championship(3, 2, "5,1,2,3,4,6,7,8,9,10,11,12");
    // Left over from an earlier race; opening the settings must put it back to 0.
    scores->store("EngineUpgrade", 10);
    // Exactly the price of one upgrade: the tyres take the balance to 0, so the next purchase must
    // raise the alert.
    scores->store("Coins", 5000);
    // Session 2 takes its laps from NoLapsChamp2, as the A-Main text below shows.
    scores->store("NoLapsChamp2", 12);
    open("champracesettings");
    EXPECT_EQ(stored("EngineUpgrade"), 0);
    EXPECT_TRUE(showsText("A-Main, 12 laps"));
    tapOn("images/butbuynow.png", 1);
    EXPECT_EQ(stored("TyreUpgrade"), 10);
    EXPECT_EQ(reopened()->number("Coins"), 0);
    tapOn("images/butbuynow.png", 0);
    EXPECT_EQ(alertTitle(), "OOPS! Not Enough Coins");
    answerAlert(1);
    key("back");
    EXPECT_TRUE(runUntil("champstart"));
}

TEST_F(ChampScreens, TheAMainCountsItsPayoutInAndAVideoAddsExactlyThreeThousand) {
    championship(6, 2, "1,2,3,4,5,6,7,8,9,10,11,12");
    // Car ids in finishing order. Car 5 is second, hence the 2nd place payout and the 17 points.
    scores->store("singleresult", std::string("1,5,2,3,4,6,7,8"));
    scores->store("Coins", 100);
    scores->store("Difficulty", 2);
    game->g.lastRace.newBestLap = false;
    open("champresults");
    EXPECT_EQ(reopened()->number("Coins"), 100 + 3500 + 1750) << "stored as the screen opens";
    EXPECT_TRUE(showsText("2nd Place Payout:"));
    EXPECT_EQ(named("player").at(0)->text(), "17 Pts");
    tapOn("images/vid.png");
    game->g.ads.allowMyCoins = true;  // the ad service: the video has paid out
    // Long enough for the shown balance to finish counting; only then does it equal the stored
    // 8350.
    run(200);
    EXPECT_EQ(stored("Coins"), 100 + 3500 + 1750 + 3000);
    EXPECT_EQ(shownBalance(), game::comma_value(stored("Coins")));
    EXPECT_TRUE(pictures("images/vid.png").empty());
    EXPECT_FALSE(rt->audio().isPlaying(4)) << "the beep ends with the count";
    game->g.ads.allowMyCoins = true;
    run(5);
    EXPECT_EQ(stored("Coins"), 100 + 3500 + 1750 + 3000) << "one reward per visit";
    // Opening the results has already closed event 6 and moved the season on to event 7, before
    // Continue is tapped.
    EXPECT_EQ(stored("ChampTrack"), 7);
    tapOn("images/butcontinue.png");
    EXPECT_TRUE(runUntil("champstart"));
    double paid = stored("Coins");
    open("champresults");  // again, without a new A-Main: nothing is paid twice
    // With the season moved on there is no A-Main to settle, so the screen leaves for the event
    // screen by itself.
    EXPECT_TRUE(runUntil("champstart"));
    EXPECT_EQ(stored("Coins"), paid);
    EXPECT_EQ(stored("ChampTrack"), 7);
}

TEST_F(ChampScreens, TheAMainEntriesKeepInsideThePanelAndApartWhereverThePlayerFinished) {
    // Car 5 finishes 1st, 6th, 7th and 8th in turn: once in the first column, which holds places 1
    // to 5, and three times in the second, which starts with the sixth cup.
    const std::vector<std::string> results = {"5,1,2,3,4,6,7,8", "1,2,3,4,6,5,7,8", "1,2,3,4,6,7,5,8",
                                              "1,2,3,4,6,7,8,5"};
    for (const std::string& result : results) {
        SCOPED_TRACE(result);
        championship(6, 2, "1,2,3,4,5,6,7,8,9,10,11,12");
        scores->store("singleresult", result);
        open("champresults");
        auto panel = picture("images/resultbg.png");
        ASSERT_TRUE(panel);
        // A picture's x is its centre, so half the width leads to each edge. A text's x, used
        // below, is its left end.
        const float panelLeft = panel->x - panel->w / 2, panelRight = panel->x + panel->w / 2;
        std::vector<std::shared_ptr<engine::Rect>> marks;
        collectAll<engine::Rect>(*scenes->current()->view(), [](const engine::Rect& r) { return r.name == "player mark"; },
                                 marks);
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_GE(marks[0]->x - marks[0]->w / 2, panelLeft);
        EXPECT_LE(marks[0]->x + marks[0]->w / 2, panelRight - 4) << "the band stays off the panel's edge";
        // Every points label ends clear of the second column's cups.
        const float secondColumnLeft = picture("images/cup6.png")->x - picture("images/cup6.png")->w / 2;
        for (int place = 1; place <= 5; ++place) {
            const auto cup = picture("images/cup" + std::to_string(place) + ".png");
            for (auto& t : texts()) {
                // A label belongs to a cup when both have the same y. Second-column labels can
                // share that height, so those starting at or beyond the column's left edge are
                // passed over.
                if (t->y == cup->y && t->x < secondColumnLeft && t->text().find(" Pts") != std::string::npos) {
                    EXPECT_LE(t->x + t->width(), secondColumnLeft - 4) << t->text();
                }
            }
        }
        // Here the labels of both columns are held to the panel's right edge.
        for (auto& t : texts()) {
            if (t->text().find(" Pts") != std::string::npos) {
                EXPECT_LE(t->x + t->width(), panelRight - 4) << t->text();
            }
        }
        // The payout has finished counting by then, so the next result opens from a screen at
        // rest.
        run(200);
    }
}

TEST_F(ChampScreens, AHeatLostInTheLastEventLeadsStraightToTheFinal) {
    // Track 10 is the last event. Missing its A-Main leaves nothing to race, so the way on leads
    // to the final and not to the next event.
    championship(10, 1, "5,1,2,3,4,6,7,8,9,10,11,12");
    // Heat 1's six cars in finishing order, with car 5 last and so outside the top 4 that qualify.
    scores->store("singleresult", std::string("1,2,3,4,6,5"));
    open("champheat");
    EXPECT_TRUE(showsText("You did not qualify for the A-Main. You placed 6th in Heat 1. You need to place in the top 4 "
                          "to qualify for the A-Main. Better luck at the next event!"));
    EXPECT_EQ(pictures("images/cup6.png").size(), 3u) << "the player's cup and the sixth of each heat";
    key("back");  // the back key continues
    EXPECT_TRUE(runUntil("champfinal"));
}

TEST_F(ChampScreens, TheFinalPaysOnceAndThenSaysHowTheSeasonEnded) {
    std::array<int, 12> points;
    points.fill(50);
    points[4] = 1;  // the player last: 12th
    // ChampPayout is left false here, so the first visit to the final pays and sets it; the second
    // visit finds it set and shows the closing text instead.
    championship(11, 1, "5,1,2,3,4,6,7,8,9,10,11,12", points, "");
    scores->store("Coins", 0);
    open("champfinal");
    EXPECT_TRUE(showsText("12th Place Payout:"));
    EXPECT_EQ(pictures("images/cup12.png").size(), 1u);
    // The full sum is stored at once while the shown balance is still climbing, so leaving early
    // costs the player nothing.
    EXPECT_EQ(reopened()->number("Coins"), 3500);
    EXPECT_EQ(reopened()->boolean("ChampPayout"), true);
    EXPECT_NE(shownBalance(), "3,500") << "still counting";
    tapOn("images/butstandings.png");
    ASSERT_TRUE(runUntil("champstandings"));
    // Leaving in the middle of the count must also silence its sound.
    EXPECT_FALSE(rt->audio().isPlaying(5));
    key("back");
    ASSERT_TRUE(runUntil("champfinal"));
    EXPECT_TRUE(showsText("The championship is complete! you placed 12th. Unlucky! Give it another go to see if you "
                          "can win the championship!"));
    EXPECT_EQ(stored("Coins"), 3500);
}

// One whole event through the screens: from the main menu to the next event, the races driven
// by the autopilot. Taps, the keyboard and a gamepad share the work.
TEST_F(ChampScreens, AnEventFromTheMenuThroughHeatAndAMain) {
    game->config.autopilot = true;
    // With these two values the third panel in the garage offers car 12, which ChampCar must hold
    // after Continue.
    scores->store("Cars312", true);
    scores->store("CurrentCar3", 12);
    scores->store("Difficulty", 1);
    // Three laps is the lowest setting the counters allow, which keeps the driven races short.
    scores->store("NoLapsChamp1", 3);
    scores->store("NoLapsChamp2", 3);
    open("menu");
    tapOn("images/butchampionship.png");
    ASSERT_TRUE(runUntil("startchamp"));
    // The first tab reaches the button for a new championship. None is stored yet, so enter goes
    // to the garage without a question.
    key("tab");
    key("enter");
    ASSERT_TRUE(runUntil("selectcar"));
    tapOn("images/carbg.png", 2);
    settle();
    tapOn("images/butcontinue.png");
    ASSERT_TRUE(runUntil("champsettings"));
    EXPECT_EQ(stored("ChampCar"), 12);
    EXPECT_EQ(scores->text("ChampCarType"), "b");
    tapOn("images/butcontinue.png");
    ASSERT_TRUE(runUntil("champstart"));

    // Races on, event after event, until one A-Main has been raced and its results shown.
    bool aMainRaced = false;
    // A heat outside the top 4 skips that event's A-Main, so several races may be needed before
    // one is reached. The limit of 8 ends the loop if the autopilot never qualifies.
    for (int race = 0; race < 8 && !aMainRaced; ++race) {
        for (int tab = 0; tab < 3; ++tab) pad("tab");
        pad("enter");  // Continue, the third button
        ASSERT_TRUE(runUntil("champracesettings"));
        tapOn("images/butstartrace.png");
        ASSERT_TRUE(runUntil("game"));
        // Session and coins are read while the race runs, because the screen that follows moves
        // the session on and pays out.
        bool heat = stored("ChampSession") == 1;
        double coins = stored("Coins");
        ASSERT_TRUE(runUntil(heat ? "champheat" : "champresults")) << "the race never ended";
        aMainRaced = !heat;
        if (aMainRaced) {
            EXPECT_GT(stored("Coins"), coins);
        }
        tapOn("images/butcontinue.png");
        ASSERT_TRUE(runUntil("champstart"));
    }
    EXPECT_TRUE(aMainRaced);
    EXPECT_EQ(stored("ChampSession"), 1);
    // Each finished event adds 88 points over all twelve cars, whether or not the player reached
    // its A-Main. ChampTrack names the next event, so a value of 3 means two events done and 176
    // points.
    int total = 0;
    for (int id = 1; id <= 12; ++id) total += static_cast<int>(stored("ChampPoints" + std::to_string(id)));
    EXPECT_EQ(total, 88 * (stored("ChampTrack") - 1)) << "each event done handed out its points once";
}

}  // namespace
