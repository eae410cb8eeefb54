/*
 * Checks what a newly started game offers before a race: its start values and saved scores, its
 * shared sounds, the back key's routing and the two loading scenes. Tests go to scenes by name
 * through the scene manager and then feed keys or ticks to the runtime. Where a real scene would
 * get in the way, a small one that only counts is registered under the name. The counters belong
 * to the test and are held by reference, so they keep their values when the scene is replaced.
 */
#include <gtest/gtest.h>

#include "racing/loading_scene.h"
#include "game_fixture.h"

namespace {

// A stand-in race scene that only counts how often it was built.
class CountingScene : public engine::Scene {
public:
    explicit CountingScene(int& built) { ++built; }
};

// A scene whose back action counts presses.
class BackCountingScene : public game::GameScene {
public:
    BackCountingScene(game::Game& game, int& presses) : GameScene(game) {
        setBack([&presses] { ++presses; });
    }
};

}  // namespace

using StartUp = GameFixture;

TEST_F(StartUp, GlobalsTakeTheirStartValuesAndTheBoxIsSaved) {
    EXPECT_EQ(game->g.ads.sceneAfterBreak, "menu");
    EXPECT_EQ(game->g.carClass, race::CarClass::LateModel);
    EXPECT_EQ(game->g.challenge.carClass, race::CarClass::Midget);
    EXPECT_FALSE(game->g.ads.allowMyCoins);
    EXPECT_TRUE(game->g.isAndroid);
    EXPECT_FALSE(game->g.mode.has_value());
    EXPECT_FALSE(scores->has_unsaved_changes());
    // A second box on the same file shows what has reached the disk, not what the first holds in
    // memory.
    auto reopened = engine::StorageBox::open(dir.path() / "scores.db");
    EXPECT_EQ(reopened->all(), scores->all());
}

TEST_F(StartUp, LoadsTheEightSharedSounds) {
    const game::Sounds& s = game->sounds;
    for (engine::SoundId id : {s.MenuMusic, s.EngineSound, s.SkidSound, s.BlinkSound, s.GoSound, s.CrashSound,
                               s.MoneySound, s.BeepSound})
        EXPECT_GE(id, 0);
    EXPECT_TRUE(rt->audio().soundPath(s.BlinkSound).ends_with("/blink.mp3"));
}

TEST_F(StartUp, TheBackKeyReachesTheSceneShown) {
    int firstPresses = 0, secondPresses = 0;
    scenes->add("first", [&] { return std::make_unique<BackCountingScene>(*game, firstPresses); });
    scenes->add("second", [&] { return std::make_unique<BackCountingScene>(*game, secondPresses); });
    scenes->gotoScene("first");
    rt->key({"back", true});
    rt->key({"back", false});
    scenes->gotoScene("second");
    // Were the first scene still listening, this press would raise its counter to 2.
    rt->key({"back", true});
    EXPECT_EQ(firstPresses, 1);
    EXPECT_EQ(secondPresses, 1);
}

TEST_F(StartUp, LoadingScreenReachesItsRaceAfterTwoSecondsWhateverIsPressed) {
    int races = 0;
    scenes->add("game", [&] { return std::make_unique<CountingScene>(races); });
    scenes->gotoScene("loading");
    // At 30 ticks a second, 59 ticks end just short of two seconds, and the two run afterwards
    // cross the limit. The presses must neither cut the wait short nor restart it.
    for (int tick = 0; tick < 59; ++tick) {
        rt->key({"back", true});
        rt->step();
    }
    EXPECT_EQ(races, 0);
    EXPECT_EQ(scenes->currentName(), "loading");
    run(2);
    EXPECT_EQ(races, 1);
    EXPECT_EQ(scenes->currentName(), "game");
}

TEST_F(StartUp, LoadingPictureFollowsTheControlLayout) {
    auto pictureOf = [&](double layout) {
        scores->store("ButConfig", layout);
        // Stored before the scene change, because the scene picks its picture from the stored
        // layout.
        scenes->gotoScene("loading2");
        for (auto& child : scenes->current()->view()->children())
            if (auto image = std::dynamic_pointer_cast<engine::Image>(child); image && image->w == 300) return image->path;
        return std::string();
    };
    EXPECT_EQ(pictureOf(1), "images/loading.png");
    EXPECT_EQ(pictureOf(2), "images/loading2.png");
    EXPECT_EQ(pictureOf(3), "images/loading2.png");
    EXPECT_EQ(pictureOf(4), "images/loading2.png") << "any layout but 1 and 2 is layout 3";
    EXPECT_EQ(pictureOf(0), "images/loading2.png");
}
