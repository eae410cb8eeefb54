/*
 * Sends a headless game through the "ad" scene and checks how long it lasts, where it leads and
 * which ads appear on the way. A test sets `config`, calls `start`, puts the next scene's name in
 * `sceneAfterBreak` and then goes to "ad", stepping the runtime by counted ticks. Cases in a loop
 * call `reset` first, so that no stored setting or loaded ad carries over.
 */
#include "ads_fixture.h"
#include "promo/ad_break_scene.h"

using game::AdKind;

namespace {

// Three seconds at 30 ticks each; a change of the engine's tick rate must be followed here by
// hand.
constexpr int kBreakTicks = 90;  // three seconds

}  // namespace

using AdBreak = AdsFixture;

TEST_F(AdBreak, OpensSceneToGoAfterThreeSecondsWhateverIsPressed) {
    start();
    game->scenes.add("champheat", [] { return std::make_unique<BlankScene>(); });
    game->g.ads.sceneAfterBreak = "champheat";
    game->scenes.gotoScene("ad");
    // The loop makes 89 steps and the scene must still be there; the single step after it is the
    // 90th and must open the next one.
    for (int tick = 1; tick < kBreakTicks; ++tick) {
        rt->key({"back", true});
        rt->step();
    }
    EXPECT_EQ(game->scenes.currentName(), "ad");
    run(1);
    EXPECT_EQ(game->scenes.currentName(), "champheat");
}

TEST_F(AdBreak, ShowsTheBannerAfterwardsUnlessShowAdsIsOffOrARaceFollows) {
    struct Case {
        const char* sceneToGo;
        bool showAds;
        const char* country;
        bool bannerAfter;
    };
    // In the US the banner has already shown itself by the time of the break, so the race cases
    // prove that it is taken away. In DE it has not, so that case proves that it is brought up.
    for (const Case& c : {Case{"results", true, "DE", true}, Case{"results", true, "US", true},
                          Case{"game", true, "US", false}, Case{"game2", true, "US", false},
                          Case{"results", false, "US", false}}) {
        SCOPED_TRACE(std::string(c.sceneToGo) + " " + c.country + (c.showAds ? " ShowAds" : ""));
        reset();
        config.country = c.country;
        start({{"ShowAds", c.showAds}, {"singleresult", std::string("1,2")}});
        // Added after `start`, which registers the real scenes under these names; "results" stays
        // real and therefore needs the stored record.
        for (const char* stand_in : {"game", "game2"})
            game->scenes.add(stand_in, [] { return std::make_unique<BlankScene>(); });
        runMs(3000);
        game->g.ads.sceneAfterBreak = c.sceneToGo;
        game->scenes.gotoScene("ad");
        run(kBreakTicks + 1);
        EXPECT_EQ(game->scenes.currentName(), c.sceneToGo);
        EXPECT_EQ(shown(game::AdKind::Banner), c.bannerAfter);
    }
}

TEST_F(AdBreak, AsksForAnInterstitialOnlyWithShowInterAndShowAds) {
    struct Case {
        bool showInter;
        bool showAds;
        bool some;
    };
    for (const Case& c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        SCOPED_TRACE(std::string(c.showInter ? "ShowInter" : "") + (c.showAds ? " ShowAds" : ""));
        reset();
        start({{"ShowAds", c.showAds}});
        game->g.ads.showInter = c.showInter;
        runMs(3000);
        int interstitials = 0;
        // Twenty rounds must give some interstitials but not twenty. Each lasts 100 ticks, longer
        // than the 90 in which the next ad loads, so a round without one is the break's own
        // choice.
        for (int i = 0; i < 20; ++i) {
            game->scenes.gotoScene("ad");
            if (shown(game::AdKind::Interstitial)) {
                ++interstitials;
                rt->key({"enter", true});  // taps wait for the cross-fade; keys do not
            }
            run(kBreakTicks + 10);
        }
        EXPECT_EQ(interstitials > 0, c.some);
        EXPECT_LT(interstitials, 20);
    }
}
