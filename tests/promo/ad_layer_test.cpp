/*
 * Checks the rules by which the game shows, hides and reloads its banner, interstitial and
 * rewarded video, and how an ads.json file changes the ad configuration. Most tests start the
 * game, run long enough for the placeholder service to load, ask for an ad with `showAd` and look
 * at what is on screen. The loaded state comes back through the service's events, so ticks must
 * pass between start or closing and the next request. Country, ad settings and ads.json have to be
 * in place before `start`.
 */
#include <fstream>

#include "ads_fixture.h"
#include "promo/ad_config.h"
#include "game/ad_service.h"

using game::AdKind;

namespace {

constexpr double kAllLoadedMs = 3000;  // init and the three loads of the placeholder service

}  // namespace

using AdLayer = AdsFixture;

TEST_F(AdLayer, BannerShowsItselfOnLoadOnlyOutsideTheEuWhileShowAdsIsTrue) {
    struct Case {
        const char* country;
        bool showAds;
        bool bannerShown;
    };
    // GB counts as outside the EU, and the lower-case "de" must be recognised as inside it.
    for (const Case& c : {Case{"US", true, true}, Case{"GB", true, true}, Case{"de", true, false},
                          Case{"US", false, false}}) {
        SCOPED_TRACE(std::string(c.country) + (c.showAds ? " ShowAds" : " no ShowAds"));
        reset();
        config.country = c.country;
        start({{"ShowAds", c.showAds}});
        runMs(kAllLoadedMs);
        EXPECT_EQ(shown(game::AdKind::Banner), c.bannerShown);
        EXPECT_TRUE(game->g.ads.showReward);  // the rewarded video does not depend on ShowAds
    }
}

// The banner is loaded but stays hidden until it is asked for, so the first check is about consent
// to show and not about a load still under way.
TEST_F(AdLayer, InTheEuTheBannerWaitsForASceneToAskAndHidesAgain) {
    config.country = "FR";
    start();
    runMs(kAllLoadedMs);
    ASSERT_FALSE(shown(game::AdKind::Banner));
    game->showAd(game::kBanner);
    EXPECT_TRUE(shown(game::AdKind::Banner));
    game->HideAds();
    EXPECT_FALSE(shown(game::AdKind::Banner));
}

TEST_F(AdLayer, WithShowAdsFalseNoBannerOrInterstitialIsShownButTheVideoIs) {
    start({{"ShowAds", false}});
    // Everything has loaded by now, so the two refusals below come from ShowAds and not from an ad
    // that is not ready.
    runMs(kAllLoadedMs);
    game->showAd(game::kBanner);
    game->showAd(game::kInterstitial);
    EXPECT_FALSE(shown(game::AdKind::Banner));
    EXPECT_FALSE(shown(game::AdKind::Interstitial));
    game->showAd(game::kRewardedVideo);
    EXPECT_TRUE(shown(game::AdKind::RewardedVideo));
}

TEST_F(AdLayer, AnInterstitialIsShownOnceAndTheNextLoadsAfterItCloses) {
    start();
    runMs(kAllLoadedMs);
    game->showAd(game::kInterstitial);
    ASSERT_TRUE(shown(game::AdKind::Interstitial));
    // Closing is what starts the next load. The request right after it finds nothing ready, and
    // only after the loading time does a new request succeed.
    closeAd();
    EXPECT_FALSE(shown(game::AdKind::Interstitial));
    game->showAd(game::kInterstitial);
    EXPECT_FALSE(shown(game::AdKind::Interstitial)) << "the next one is still loading";
    runMs(kAllLoadedMs);
    game->showAd(game::kInterstitial);
    EXPECT_TRUE(shown(game::AdKind::Interstitial));
}

TEST_F(AdLayer, FailedLoadsKeepEveryKindAwayWithoutRetrying) {
    config.ads.failLoads = true;
    start();
    // Three loading periods pass, so a retry would have left a second "failed" line; exactly one
    // is expected for each kind.
    runMs(3 * kAllLoadedMs);
    for (const char* kind : {game::kBanner, game::kInterstitial, game::kRewardedVideo}) {
        game->showAd(kind);
        EXPECT_EQ(traced(std::string("ad ") + kind + " failed"), 1) << kind;
    }
    EXPECT_FALSE(game->g.ads.showReward);
    for (game::AdKind kind : {game::AdKind::Banner, game::AdKind::Interstitial, game::AdKind::RewardedVideo}) EXPECT_FALSE(shown(kind));
}

TEST_F(AdLayer, AVideoWatchedToTheEndGrantsTheRewardAndTheNextVideoLoadsAfterClosing) {
    start();
    waitForVideo();
    game->showAd(game::kRewardedVideo);
    ASSERT_TRUE(shown(game::AdKind::RewardedVideo));
    // Stops 100 ms short of the end, then runs 200 ms to land 100 ms past it. The reward is thus
    // tied to the end of the video and not to its closing.
    runMs(promo::LocalAdTimes{}.videoLengthMs - 100);
    EXPECT_FALSE(game->g.ads.allowMyCoins);
    runMs(200);
    EXPECT_TRUE(game->g.ads.allowMyCoins);
    EXPECT_TRUE(shown(game::AdKind::RewardedVideo)) << "the player closes it";
    closeAd();
    // The flag must fall on closing; otherwise the wait below would return at once on the old
    // value and prove nothing about a new load.
    EXPECT_FALSE(game->g.ads.showReward);
    waitForVideo();
}

TEST_F(AdLayer, AVideoClosedEarlyGrantsNothing) {
    start();
    waitForVideo();
    game->showAd(game::kRewardedVideo);
    runMs(1000);
    closeAd();
    // Runs a full video length after closing, so that a timer left over from the abandoned video
    // would show up as a late reward.
    runMs(promo::LocalAdTimes{}.videoLengthMs);
    EXPECT_FALSE(game->g.ads.allowMyCoins);
    EXPECT_EQ(traced("ad reward"), 0);
}

TEST_F(AdLayer, AFullScreenAdTakesTheKeysAndEnterOrBackClosesIt) {
    start();
    int backPresses = 0;
    // Counts the back presses that get past the ad to the game. The count must stay at zero even
    // though "back" closes the ad in the second round.
    game->g.backFunc = [&] { ++backPresses; };
    waitForVideo();
    for (const char* key : {"enter", "back"}) {
        SCOPED_TRACE(key);
        game->showAd(game::kRewardedVideo);
        ASSERT_TRUE(shown(game::AdKind::RewardedVideo));
        rt->key({"left", true});
        EXPECT_TRUE(shown(game::AdKind::RewardedVideo));
        rt->key({key, true});
        EXPECT_FALSE(shown(game::AdKind::RewardedVideo));
        // The closed video is used up, so the next key needs a newly loaded one.
        waitForVideo();
    }
    EXPECT_EQ(backPresses, 0);
}

TEST(AdConfig, AnAdsFileReplacesTheIdsItGivesAndABadOneChangesNothing) {
    struct Case {
        const char* file;
        const char* appId;
        const char* banner;
        bool failLoads;
    };
    const game::AdConfig defaults;
    // Each key is judged by itself: the number 42 is no valid appId and leaves the default, while
    // "b-8" from the same file is taken. Text that is not JSON, or whose root is an array, leaves
    // all the defaults.
    for (const Case& c : {Case{R"({"appId": "app-7", "banner": "b-7", "failLoads": true})", "app-7", "b-7", true},
                          Case{R"({"banner": ""})", defaults.appId.c_str(), "", false},
                          Case{R"({"appId": 42, "banner": "b-8"})", defaults.appId.c_str(), "b-8", false},
                          Case{"not json", defaults.appId.c_str(), defaults.bannerUnit.c_str(), false},
                          Case{"[1, 2]", defaults.appId.c_str(), defaults.bannerUnit.c_str(), false}}) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        // The unnamed stream is destroyed at the end of this statement, which writes out and
        // closes the file before it is read.
        std::ofstream(dir.path() / "ads.json") << c.file;
        game::Config config;
        config.dataDir = dir.path();
        promo::readAdConfig(config);
        EXPECT_EQ(config.ads.appId, c.appId);
        EXPECT_EQ(config.ads.bannerUnit, c.banner);
        EXPECT_EQ(config.ads.interstitialUnit, defaults.interstitialUnit);
        EXPECT_EQ(config.ads.failLoads, c.failLoads);
    }
}

TEST_F(AdLayer, AnEmptyAdUnitIdFailsToLoad) {
    // One unit that cannot load must not hold up the others: the banner fails once, yet the video
    // still becomes ready.
    std::ofstream(dir->path() / "ads.json") << R"({"banner": ""})";
    start();
    runMs(kAllLoadedMs);
    EXPECT_EQ(traced("ad banner failed"), 1);
    EXPECT_FALSE(shown(game::AdKind::Banner));
    EXPECT_TRUE(game->g.ads.showReward);
}
