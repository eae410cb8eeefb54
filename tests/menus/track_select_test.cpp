/*
 * Drives the track selection scene: it opens at the stored track, the arrows slide to the
 * neighbours, and only continuing stores the track shown. Each test puts TrackID in the box, opens
 * the scene and waits for every slide, because taps during one are dropped. The game mode decides
 * which scenes come before and after.
 */
#include <gtest/gtest.h>

#include "menu_fixture.h"

namespace {

class TrackSelect : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        standIn({"multi", "multiracesettings"});
    }
    void openAt(int track) {
        scores->store("TrackID", track);
        open("selecttrack");
    }
    // A track counts as shown only when it is fully lit and centred at x 240. During a slide no
    // track may qualify, and the result is then 0, which matches no track.
    int shownTrack() {
        for (int track = 1; track <= 10; ++track)
            if (picture("images/track" + std::to_string(track) + "/track.png")->alpha == 1.0f &&
                picture("images/track" + std::to_string(track) + "/track.png")->x == 240)
                return track;
        return 0;
    }
};

TEST_F(TrackSelect, TheArrowsStopAtTheEndsAndAreDimmedThere) {
    openAt(1);
    EXPECT_FLOAT_EQ(picture("images/butleft.png")->alpha, 0.5f);
    tapOn("images/butleft.png");
    settle();
    EXPECT_EQ(shownTrack(), 1);
    openAt(10);
    EXPECT_FLOAT_EQ(picture("images/butright.png")->alpha, 0.5f);
    EXPECT_FLOAT_EQ(picture("images/butleft.png")->alpha, 1.0f);
    tapOn("images/butright.png");
    settle();
    EXPECT_EQ(shownTrack(), 10);
}

TEST_F(TrackSelect, ASecondTapDuringTheSlideIsIgnored) {
    openAt(4);
    tapOn("images/butright.png");
    run(5);
    tapOn("images/butright.png");
    settle();
    EXPECT_EQ(shownTrack(), 5);
    // One step moves the old track 250 to the left of the centre, to x -10; its place confirms
    // that only one slide took place.
    EXPECT_FLOAT_EQ(picture("images/track4/track.png")->x, 240 - 250);
}

TEST_F(TrackSelect, BackKeepsTheStoredTrackAndContinueStoresTheShownOne) {
    openAt(3);
    tapOn("images/butright.png");
    settle();
    tapOn("images/butback.png");
    EXPECT_EQ(scenes->currentName(), "selectcar");
    // The arrow had moved on to track 4, but the disk must still hold 3.
    EXPECT_EQ(reopened()->number("TrackID"), 3);
    openAt(3);
    tapOn("images/butleft.png");
    settle();
    tapOn("images/butcontinue.png");
    EXPECT_EQ(scenes->currentName(), "racesettings");
    EXPECT_EQ(reopened()->number("TrackID"), 2);
}

TEST_F(TrackSelect, TheShownTracksNameAndBestLapFollowTheArrows) {
    scores->store("BestLap5", 23.46);
    scores->store("BestLap6", 10000.0);  // the first-run value: never raced there
    scores->store("BestLap7", std::string("fast"));
    scores->store("BestLap8", 1500.0);  // slower than a race's own "no lap yet": no lap either
    // Starts one before the first row, as the loop taps the arrow before it checks: 4 becomes 5,
    // then 6, 7 and 8.
    openAt(4);
    const struct {
        int track;
        const char* bestLap;
    } shown[] = {{5, "Best Lap: 23.46 s"}, {6, "Best Lap: --"}, {7, "Best Lap: --"}, {8, "Best Lap: --"}};
    for (const auto& c : shown) {
        tapOn("images/butright.png");
        settle();
        // Stops at a wrong track, since the labels below would then be compared with another
        // track's row.
        ASSERT_EQ(shownTrack(), c.track);
        EXPECT_EQ(pictures("images/speedway" + std::to_string(c.track) + ".png").size(), 1u) << c.track;
        EXPECT_TRUE(showsText(c.bestLap)) << c.track;
    }
}

TEST_F(TrackSelect, AnOnlineRaceGoesOnToItsOwnSettingsAndBackToTheLobby) {
    game->g.mode = game::GameMode::Online;
    openAt(6);
    tapOn("images/butcontinue.png");
    EXPECT_EQ(scenes->currentName(), "multiracesettings");
    // Continuing has left the scene, so it is opened again for the back key.
    openAt(6);
    key("back");
    EXPECT_EQ(scenes->currentName(), "multi");
}

}  // namespace
