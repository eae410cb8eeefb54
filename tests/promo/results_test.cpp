/*
 * Plays the results screen after a race and checks that payout and video reward reach the stored
 * coins exactly once, whatever the player does meanwhile. The screen takes its input from the
 * score store (`singleresult`, `Coins`, `Difficulty`) and from `lastRace.newBestLap`, so these are
 * set before it opens. The coins are stored at once, while the balance on screen counts up to them
 * over many ticks; the tests therefore compare `storedCoins` with `shownBalance`. A reward arrives
 * through `allowMyCoins`, which the screen clears after paying.
 */
#include "ads_fixture.h"
#include "game/game_scene.h"
#include "game/text_functions.h"
#include "promo/ad_layer.h"
#include "game/ad_service.h"

using game::AdKind;

namespace {

// Stands in for the race: a moment after it is built it hands over as the race does.
class FinishingRace : public game::GameScene {
public:
    FinishingRace(game::Game& game, std::string record, bool newBestLap) : GameScene(game) {
        // The record is captured by value because the timer fires after the constructor has
        // returned. Everything the results screen reads is set before `gotoScene`, and
        // `sceneAfterBreak` sends the ad break on to it.
        after(100, [this, record, newBestLap] {
            game_.scores.store("singleresult", record);
            game_.scores.save();
            game_.g.lastRace.newBestLap = newBestLap;
            game_.g.ads.sceneAfterBreak = "results";
            gotoScene("ad");
        });
    }
};

// In ticks. 8000 coins take 80 of them, so 200 leaves ample room for the payouts used here.
constexpr int kMoreThanAnyCountUp = 200;

}  // namespace

class Results : public AdsFixture {
protected:
    // Opens the results of a race with `record` (the player drives car 1 of the late models).
    void openResults(const std::string& record, double coins = 1000, double difficulty = 2) {
        scores->store("singleresult", record);
        scores->store("Coins", coins);
        scores->store("Difficulty", difficulty);
        game->g.lastRace.newBestLap = false;
        game->scenes.gotoScene("results");
        runMs(engine::SceneManager::kCrossFadeMs + 100);  // taps reach nobody while it fades in
    }
    // Looks only at the direct children of the current scene's view and returns the first match,
    // or null when there is none.
    std::shared_ptr<engine::DisplayObject> find(const std::function<bool(const engine::DisplayObject&)>& is) {
        for (auto& child : game->scenes.current()->view()->children())
            if (is(*child)) return child;
        return nullptr;
    }
    std::shared_ptr<engine::DisplayObject> videoIcon() {
        return find([](const engine::DisplayObject& o) {
            auto image = dynamic_cast<const engine::Image*>(&o);
            return image && image->path == "images/vid.png";
        });
    }
    std::string shownBalance() {
        // The balance is recognised by its x position alone, so moving it in the layout means
        // changing 415 here. The cast below relies on this test having accepted only a Text.
        auto text = find([](const engine::DisplayObject& o) { return o.x == 415 && dynamic_cast<const engine::Text*>(&o); });
        return text ? static_cast<const engine::Text&>(*text).text() : "";
    }
    void tapVideo() {
        auto icon = videoIcon();
        ASSERT_TRUE(icon);
        rt->tap(icon->x, icon->y);
    }
    void watchVideoToTheEnd() {
        tapVideo();
        ASSERT_TRUE(shown(game::AdKind::RewardedVideo));
        // Runs 100 ms past the end so that the reward has been granted; the ad stays open until it
        // is closed.
        runMs(promo::LocalAdTimes{}.videoLengthMs + 100);
        closeAd();
    }
};

TEST_F(Results, ARaceThroughTheAdBreakPaysItsPayoutOnceAndBannersFollowShowAds) {
    for (bool showAds : {true, false}) {
        SCOPED_TRACE(showAds ? "ShowAds" : "no ShowAds");
        reset();
        start({{"Coins", 1000.0}, {"Difficulty", 3.0}, {"ShowAds", showAds}});
        // Replaces the real race registered by `start`. The record with car 1 in front pays 8000
        // at difficulty 3, and the new best lap brings it to 10000, so 1000 coins become 11000.
        game->scenes.add("game", [this] { return std::make_unique<FinishingRace>(*game, "1,2,3,4,5,6,7,8", true); });
        game->scenes.gotoScene("game");
        // 100 ms for the race, 3000 ms for the ad break and 100 ms to spare.
        runMs(100 + 3000 + 100);
        ASSERT_EQ(game->scenes.currentName(), "results");
        EXPECT_EQ(storedCoins(), 11000) << "stored as the screen opens";
        run(kMoreThanAnyCountUp);
        EXPECT_EQ(storedCoins(), 11000);
        EXPECT_EQ(shownBalance(), "11,000");
        EXPECT_FALSE(rt->audio().isPlaying(4)) << "the beep ends with the count-up";
        EXPECT_EQ(traced("scene ad"), 1);
        EXPECT_EQ(traced("payout stored 10000"), 1);
        EXPECT_EQ(shown(game::AdKind::Banner), showAds);
        EXPECT_EQ(traced("ad banner shown") > 0, showAds);
    }
}

TEST_F(Results, LeavingBeforeTheCountUpEndsLosesNothing) {
    start();
    openResults("1,2,3,4,5,6,7,8", 500, 3);  // 8000 to count: 80 frames
    // The balance must still be short of 500 + 8000 here, or leaving would not interrupt any
    // count-up.
    ASSERT_NE(shownBalance(), "8,500");
    rt->key({"back", true});
    EXPECT_EQ(game->scenes.currentName(), "menu");
    EXPECT_EQ(storedCoins(), 8500);
    EXPECT_FALSE(rt->audio().isPlaying(4));
    // Opens the database file a second time, so the value is read from disk and not from the
    // game's own store.
    auto reopened = engine::StorageBox::open(dir->path() / "scores.db");
    EXPECT_EQ(reopened->number("Coins"), 8500) << "saved, not only stored";
}

TEST_F(Results, ARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    enum class Ending { Watched, ClosedEarly, NeverLoaded };
    struct Case {
        const char* name;
        Ending ending;
        double reward;
    };
    // Second place at difficulty 1 pays 500 in every case. A watched video makes that 3500, and
    // the other two endings leave it at 500.
    for (const Case& c : {Case{"watched", Ending::Watched, 3000}, Case{"closed early", Ending::ClosedEarly, 0},
                          Case{"never loaded", Ending::NeverLoaded, 0}}) {
        SCOPED_TRACE(c.name);
        reset();
        config.ads.failLoads = c.ending == Ending::NeverLoaded;
        start();
        runMs(3000);
        openResults("2,1", 0, 1);
        switch (c.ending) {
            case Ending::Watched: watchVideoToTheEnd(); break;
            case Ending::ClosedEarly:
                tapVideo();
                runMs(2000);
                closeAd();
                break;
            case Ending::NeverLoaded:
                tapVideo();
                EXPECT_FALSE(shown(game::AdKind::RewardedVideo));
                break;
        }
        run(kMoreThanAnyCountUp);
        EXPECT_EQ(storedCoins(), 500 + c.reward);
        EXPECT_EQ(shownBalance(), game::comma_value(500 + c.reward));
        EXPECT_EQ(videoIcon() == nullptr, c.reward > 0) << "the icon goes once the reward is paid";
        // In the watched case the screen must have taken the flag back, or the same reward could
        // be paid again.
        EXPECT_FALSE(game->g.ads.allowMyCoins);
    }
}

TEST_F(Results, AVideoClosedEarlyCanBeWatchedAgainButOnlyOneRewardIsPaid) {
    start();
    waitForVideo();
    openResults("2,1", 0, 1);
    tapVideo();
    // Closed at once, so nothing is granted and the icon must stay usable for the second try.
    closeAd();
    waitForVideo();
    watchVideoToTheEnd();
    EXPECT_EQ(traced("reward paid 3000"), 1);
    waitForVideo();
    game->g.ads.allowMyCoins = true;  // a reward that this screen did not ask for
    run(5);
    EXPECT_EQ(storedCoins(), 500 + 3000);
}

TEST_F(Results, ARewardDuringTheCountUpAddsExactlyItsCoinsAndTheBalanceEndsStored) {
    start();
    promo::LocalAdTimes quick;
    quick.videoLengthMs = 500;
    // A video of 500 ms ends while the balance is still counting. The service is replaced before
    // any tick has run, so the video awaited next is one of its own.
    promo::attachAdService(*game, std::make_unique<promo::LocalAds>(*rt, false, quick));
    waitForVideo();
    openResults("1,2,3,4,5,6,7,8", 1000, 3);  // 8000 to count: 80 frames
    tapVideo();
    runMs(600);
    // Payout and reward are both stored in full although the display lags behind; the count-up
    // then has to end on the same sum, neither losing the 3000 nor adding it twice.
    ASSERT_EQ(storedCoins(), 1000 + 8000 + 3000);
    EXPECT_NE(shownBalance(), "12,000") << "still counting";
    closeAd();
    run(kMoreThanAnyCountUp);
    EXPECT_EQ(shownBalance(), "12,000");
}

TEST_F(Results, ArrowsMoveTheFocusAndEnterPressesTheButton) {
    start();
    waitForVideo();
    openResults("2,1");
    rt->key({"tab", true});
    rt->key({"enter", true});
    EXPECT_TRUE(shown(game::AdKind::RewardedVideo)) << "the video icon is focused first";
    rt->key({"enter", true});
    EXPECT_FALSE(shown(game::AdKind::RewardedVideo)) << "enter presses the ad's close button";
    // The focus is still on the video icon after the ad has closed, so one step down reaches the
    // button that leads to the menu.
    rt->key({"down", true});
    rt->key({"enter", true});
    EXPECT_EQ(game->scenes.currentName(), "menu");
}

TEST_F(Results, APlayerMissingFromTheRecordGetsTheWinnersPayout) {
    start();
    // Car 1 is not among 4, 5 and 6. The 1500 expected is the first-place sum at difficulty 1,
    // where second place would get 500.
    openResults("4,5,6", 0, 1);
    EXPECT_EQ(storedCoins(), 1500);
    auto cup = find([](const engine::DisplayObject& o) {
        auto image = dynamic_cast<const engine::Image*>(&o);
        // The cup is picked out by its width of 50, so that its path can be checked separately.
        return image && image->w == 50;
    });
    ASSERT_TRUE(cup);
    EXPECT_EQ(static_cast<const engine::Image&>(*cup).path, "images/cup1.png");
}

TEST_F(Results, OnceLeavingNoVideoCanBeAskedForAnyMore) {
    start();
    waitForVideo();
    openResults("2,1");
    // Puts the focus on the icon first; without it the enter key would have nothing to press and
    // the test would pass for the wrong reason.
    rt->key({"tab", true});
    rt->key({"back", true});
    rt->key({"enter", true});  // the focused icon, while the screen fades out
    EXPECT_FALSE(shown(game::AdKind::RewardedVideo));
}
