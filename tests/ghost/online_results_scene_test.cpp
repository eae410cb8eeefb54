/*
 * Opens the race results screen with chosen session values and checks what it pays, shows and
 * leads to. The tests set stored scores and session globals first, then enter the scene, then walk
 * its display tree and read the stored coins, the audio channel and the current scene name.
 * Whatever the screen is to show has to be in place before it is opened. Stored coins and the
 * balance on screen are checked separately, because the payout is saved at once while the display
 * catches up tick by tick.
 */
#include "ghost/online_results_scene.h"

#include <gtest/gtest.h>

#include "game/sound_channels.h"
#include "game/text_functions.h"
#include "ghost/online_payout.h"
#include "ghost/personal_ghosts.h"
#include "tests/ghost/real_ghost.h"
#include "tests/race/recorded_runs.h"

#include "../app/game_fixture.h"

namespace {

class OnlineResultsTest : public GameFixture {
protected:
    // Coins go back to 1000 on every call, so the cases of a loop never add up. The car id, class,
    // final time and best-lap flag are overwritten too; a test that needs others has to set them
    // after this call.
    void open(const std::string& record, bool newBestLap, std::optional<double> finalTime = 500) {
        scores->store("Coins", 1000.0);
        scores->store("multiresult", record);
        game->g.lastRace.newBestLap = newBestLap;
        game->g.online.finalTime = finalTime;
        game->g.challenge.carId = 7;
        game->g.challenge.carClass = race::CarClass::Modified;
        scenes->gotoScene("multiresults");
    }
    // Walks the tree depth first and appends to the list without clearing it. A group's contents
    // come before the group itself, and the root passed in is not tested.
    template <class T>
    static void collect(const engine::Group& group, std::vector<std::shared_ptr<T>>& out) {
        for (auto& child : group.children()) {
            if (auto sub = std::dynamic_pointer_cast<engine::Group>(child)) collect(*sub, out);
            if (auto object = std::dynamic_pointer_cast<T>(child)) out.push_back(object);
        }
    }
    std::vector<std::string> picturePaths() {
        std::vector<std::shared_ptr<engine::Image>> images;
        collect(*scenes->current()->view(), images);
        std::vector<std::string> paths;
        for (auto& image : images)
            if (image->parent()) paths.push_back(image->path);
        return paths;
    }
    size_t countOf(const std::string& path) {
        auto paths = picturePaths();
        return static_cast<size_t>(std::count(paths.begin(), paths.end(), path));
    }
    // The balance is recognised only by its exact position, so moving that text on the screen
    // makes this return an empty string.
    std::string shownBalance() {
        std::vector<std::shared_ptr<engine::Text>> texts;
        collect(*scenes->current()->view(), texts);
        for (auto& text : texts)
            if (text->x == 415 && text->y == 70) return text->text();
        return "";
    }
    // With no number stored this gives -1, which matches none of the expected balances.
    double storedCoins() { return scores->number("Coins").value_or(-1); }
};

}  // namespace

TEST(OnlinePayout, PlaceAndBonusFromTheRecord) {
    struct Case {
        std::vector<std::string> record;
        bool newBestLap;
        int place, total;
    };
    // First place brings 2000 and a new best lap another 2000, so both give 4000 and second place
    // with a best lap 2000. An empty record and one with "me" third both count as first place; of
    // these records, only those with "me" second give place 2.
    for (const Case& c : {Case{{"me", "op"}, false, 1, 2000}, {{"7", "me"}, false, 2, 0}, {{"7", "me"}, true, 2, 2000},
                          {{"me", "op"}, true, 1, 4000}, {{}, false, 1, 2000}, {{"op", "op", "me"}, false, 1, 2000}}) {
        racing::SinglePayout payout = ghost::onlinePayout(c.record, c.newBestLap);
        EXPECT_EQ(payout.place, c.place);
        EXPECT_EQ(payout.total(), c.total);
    }
}

// The payout is stored the moment the screen opens, and only then: counting it into the shown
// balance, idling after, or a reward arriving never pays it a second time.
TEST_F(OnlineResultsTest, PaysOnceWhenItOpensAndCountsItInOneHundredATick) {
    struct Case {
        const char* record;
        bool newBestLap;
        int payout, ticks;
        const char* placeLine;
    };
    // At 100 coins a tick, 4000 takes 40 ticks and 2000 takes 20. The last case pays nothing, so
    // the balance is final at once and the sound must not start.
    for (const Case& c : {Case{"me,op", true, 4000, 40, "1st Place Payout:"}, {"7,me", true, 2000, 20, "2nd Place Payout:"},
                          {"7,me", false, 0, 0, "2nd Place Payout:"}}) {
        SCOPED_TRACE(c.record + std::string(c.newBestLap ? " new best lap" : ""));
        open(c.record, c.newBestLap);
        // Read before any tick has run: the box already holds the payout while the screen still
        // shows the old 1,000.
        EXPECT_EQ(storedCoins(), 1000 + c.payout);
        EXPECT_EQ(shownBalance(), "1,000");
        EXPECT_EQ(rt->audio().isPlaying(game::kCountUpChannel), c.payout > 0);
        std::vector<std::shared_ptr<engine::Text>> texts;
        collect(*scenes->current()->view(), texts);
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](auto& t) { return t->text() == c.placeLine; }));
        if (c.ticks > 0) {
            // One tick short of the end, a payout of 4000 has counted in 3900, so 4,900 is shown;
            // the next tick brings 5,000.
            run(c.ticks - 1);
            EXPECT_NE(shownBalance(), game::comma_value(1000 + c.payout));
            run(1);
        }
        EXPECT_EQ(shownBalance(), game::comma_value(1000 + c.payout));
        EXPECT_FALSE(rt->audio().isPlaying(game::kCountUpChannel));
        run(90);
        EXPECT_EQ(storedCoins(), 1000 + c.payout);
        EXPECT_EQ(countOf(c.record[0] == 'm' ? "images/cup1.png" : "images/cup2.png"), 2u);  // heading and row
    }
}

TEST_F(OnlineResultsTest, OffersPublishingOnlyForARunFasterThanTheLastPublished) {
    struct Case {
        std::optional<double> finalTime;
        double published;
        bool offered;
    };
    // The comparison is strict: 95.49 beats 95.5, an equal time does not, and a run with no final
    // time is not offered.
    for (const Case& c : {Case{399.99, 400, true}, {400, 400, false}, {95.49, 95.5, true}, {95.5, 95.5, false},
                          {std::nullopt, 400, false}}) {
        // Track 4 is what makes TotalTime4 the published time to beat.
        scores->store("TrackID", 4.0);
        scores->store("TotalTime4", c.published);
        open("me,op", false, c.finalTime);
        EXPECT_EQ(countOf("images/butupload.png"), c.offered ? 1u : 0u) << c.published;
        EXPECT_EQ(countOf("images/newbest.png"), c.offered ? 1u : 0u) << c.published;
    }
    run(5);
    // The last case left 400 as the published time, so 120 is offered and the button is there to
    // tap.
    open("me,op", false, 120);
    run(30);
    rt->tap(371, 272);
    EXPECT_FALSE(rt->audio().isPlaying(game::kCountUpChannel));
    run(5);
    EXPECT_EQ(scenes->currentName(), "upload");
}

// A run that just became its track's personal ghost is offered as the next race at once.
TEST_F(OnlineResultsTest, OffersToRaceARunThatJustBecameThePersonalGhost) {
    const ghost::PersonalGhost& kept = ghostfixture::realGhost(4, 2, 2, 5);
    std::string error;
    // The ghost has to be on disk before the screen opens, since the race button later loads this
    // run as the challenge.
    ASSERT_EQ(ghost::keepIfFastest(dir.path(), kept, error), ghost::KeepResult::Kept) << error;
    scores->store("TrackID", 4.0);
    // The saved ghost is there in both passes, so only the flag decides whether the button shows.
    // True comes last to leave the button on screen for the checks and the tap below.
    for (bool isNew : {false, true}) {
        game->g.online.newPersonalGhost = isNew;
        open("me,op", false, 80);
        EXPECT_EQ(countOf("images/butraceghost.png"), isNew ? 1u : 0u) << isNew;
    }
    // The button stands inside the payout panel, clear of its bottom edge (the card is drawn 3
    // points inside its picture).
    std::vector<std::shared_ptr<engine::Image>> images;
    collect(*scenes->current()->view(), images);
    std::shared_ptr<engine::Image> panel, button;
    for (auto& image : images) {
        if (image->path == "images/carbg2.png") panel = image;
        if (image->path == "images/butraceghost.png") button = image;
    }
    ASSERT_TRUE(panel && button);
    // Positions are centres, so half the height is added to reach each bottom edge. Of the 6
    // points, 3 are the card's inset and 3 are clear space.
    EXPECT_LE(button->y + button->h / 2, panel->y + panel->h / 2 - 6);
    run(30);
    rt->tap(130, 240);  // Race Your Ghost, at the foot of the payout panel
    run(30);
    EXPECT_EQ(scenes->currentName(), "multiracesettings");
    EXPECT_EQ(game->g.challenge.ghostName, ghost::kOwnGhostName);
    EXPECT_TRUE(game->g.challenge.ownGhost);
    EXPECT_EQ(game->g.online.createRace, false);
    // Opening the screen set car 7, so 5 shows that the tap put the ghost's own car into the
    // challenge.
    EXPECT_EQ(game->g.challenge.carId, 5);
    EXPECT_EQ(game->g.challenge.playerSpot, 1);
    EXPECT_EQ(game->g.challenge.recording, kept.recording);
}

TEST_F(OnlineResultsTest, AVideoRewardIsPaidOnceAndBackKeepsEverything) {
    int asked = 0;
    // Stands in for the video: it raises the reward flag immediately, and the screen pays on a
    // following tick.
    game->showAd = [&](const std::string&) {
        ++asked;
        game->g.ads.allowMyCoins = true;
    };
    open("me,op", true);
    run(30);
    rt->tap(335, 72);
    run(1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(storedCoins(), 1000 + 4000 + 3000);
    EXPECT_EQ(countOf("images/vid.png"), 0u);
    rt->tap(335, 72);
    // The flag is raised again with no new video behind it, and the stored coins must stay at
    // 8000.
    game->g.ads.allowMyCoins = true;
    run(60);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(storedCoins(), 8000);
    EXPECT_EQ(shownBalance(), "8,000");

    // Five ticks count in only 500 of the 4000, yet 5000 is stored after leaving, because the
    // payout does not depend on the count-up finishing.
    open("me,op", true);  // back in the middle of the count-up
    run(5);
    rt->key({"back", true});
    run(30);
    EXPECT_EQ(scenes->currentName(), "multi");
    EXPECT_EQ(storedCoins(), 5000);
    EXPECT_FALSE(rt->audio().isPlaying(game::kCountUpChannel));
}

// Each row names its driver beside the car: the player (by the signed-up name, "You" before
// sign-up) and the recorded car's player, whose own earlier run reads "Your ghost" (a published
// race of a player who took the name "You" is not the player's ghost).
TEST_F(OnlineResultsTest, NamesBothDriversBesideTheirCars) {
    struct Case {
        const char* record;
        const char* userName;
        const char* ghostName;
        bool ownGhost;
        std::vector<std::string> names;  // in finishing order
    };
    for (const Case& c : {Case{"me,op", "Ann", "Bo", false, {"Ann", "Bo"}}, Case{"7,me", "Ann", "Bo", false, {"Bo", "Ann"}},
                          Case{"7,me", "", ghost::kOwnGhostName, true, {"Your ghost", "You"}},
                          Case{"7,me", "Ann", "You", false, {"You", "Ann"}}}) {
        SCOPED_TRACE(c.record);
        scores->store("UserName", std::string(c.userName));
        game->g.challenge.ghostName = c.ghostName;
        game->g.challenge.ownGhost = c.ownGhost;
        open(c.record, false);
        std::vector<std::shared_ptr<engine::Text>> texts;
        collect(*scenes->current()->view(), texts);
        // Pairs sort by height first, so the top row leads and the list can be compared in
        // finishing order. Only expected names are gathered; the size check then catches one that
        // is missing or shown twice.
        std::vector<std::pair<float, std::string>> shown;  // by height on the screen
        for (auto& t : texts)
            if (std::find(c.names.begin(), c.names.end(), t->text()) != c.names.end()) shown.emplace_back(t->y, t->text());
        std::sort(shown.begin(), shown.end());
        ASSERT_EQ(shown.size(), c.names.size());
        for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i].second, c.names[i]);
    }
}
