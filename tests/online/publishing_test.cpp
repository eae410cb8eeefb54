// The publishing flow against a real race service: the checks before the request, what a
// publication stores and pays, and the challenge message.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "game/stored_settings.h"
#include "game/text_functions.h"
#include "network/challenge_message.h"
#include "network/race_service_client.h"
#include "ghost/personal_ghosts.h"
#include "tests/online/online_fixture.h"
#include "tests/ghost/real_ghost.h"
#include "tests/race/recorded_runs.h"
#include "tests/service/service_process.h"

namespace {

// Each test gets a fixture of its own and with it a new service process on an empty database, so
// the race counts in the tests start from zero.
class Publishing : public OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        pointAt(service.url());
        // Track, car, class and upgrades have to agree with run_, because the recording is checked
        // against what the game says about the run.
        scores->store("TrackID", 3);
        // The car of the real runs published here: car 12 with both upgrades.
        scores->store("MultiCar", 12);
        scores->store("EngineUpgrade", 10);
        scores->store("TyreUpgrade", 10);
        scores->store("MultiCarType", 2);
        scores->store("CarNumber", 42);
        scores->store("Coins", 1000);
        writeRecording(run_.recording);
        // The player drove from spot 1, so the published race offers challengers spot 2.
        game->g.challenge.playerSpot = 1;
        game->g.online.createRace = true;
        game->g.lastRace.newBestLap = false;
    }
    // Creates the account directly through the client, without going through the signup screen,
    // and stores what later requests need. The wait keeps `done` alive until the callback has run.
    // A failed ASSERT leaves only this helper, not the test that called it.
    void signUp() {
        network::RaceServiceClient client(rt->http(), service.url());
        bool done = false;
        client.signup(0, [&](const network::Outcome<network::SignupResult>& outcome) {
            scores->store("UserID", outcome.value->userId);
            scores->store("UserName", outcome.value->name);
            game::store(*scores, game::settings::AccountToken, outcome.value->token);
            done = true;
        });
        ASSERT_TRUE(runUntil([&] { return done; }));
    }
    // Asks the service itself, past any screen, for the first page of track 3 in all classes.
    std::vector<network::RaceEntry> racesOnTrack3() {
        network::RaceServiceClient client(rt->http(), service.url());
        // Nothing here means that no answer has come yet, which an empty list could not express.
        std::optional<network::RaceList> races;
        client.getRaces(network::kAllClasses, 3, 1, [&](const auto& outcome) { races = outcome.value.value_or(network::RaceList{}); });
        EXPECT_TRUE(runUntil([&] { return races.has_value(); }));
        return races ? races->entries : std::vector<network::RaceEntry>{};
    }
    void writeRecording(const std::string& text) { std::ofstream(dir.path() / "data.txt") << text; }
    double runTime() const { return std::stod(run_.timer); }
    // Runs the upload screen and returns the scene it ends on. The result of the wait is ignored
    // on purpose: when an alert holds the player on the screen, the scene stays "upload" and that
    // is what the caller gets.
    std::string publish(double finalTime) {
        game->g.online.finalTime = finalTime;
        open("upload");
        runUntil([&] { return shown() != "upload"; });
        settle();
        return shown();
    }

    // The real run of track 3 in class 2 from spot 1 that the game would publish.
    const race::PublishableRun& run_ = race::publishableRun(3, 2, 2);
    // Declared before the service, so the folder with the database and the log is removed only
    // after the service object is gone.
    TempDir serviceDir;
    ServiceProcess service{"sqlite:" + (serviceDir.path() / "races.db").string(), serviceDir.path() / "service.log"};
};

TEST_F(Publishing, TheLengthIsCheckedBeforeTheAccountAndExactly300IsPublished) {
    // A run that stood on the grid long enough for its clock to read 300 s at the finish: the
    // wait is corrected until it does.
    race::RecordedRun slow;
    // `wait` counts steps of a thirtieth of a second: a clock that reads 299.5 s is 0.5 s short
    // and adds 15 steps. An error of just 0.02 s still rounds to one step (0.6), so a correction
    // always moves the wait. Four tries bound the loop.
    for (int wait = 6000, tries = 0; tries < 4; ++tries) {
        slow = race::recordRun(3, race::CarClass::Modified, 1, race::waitingPlayer(3, wait));
        const double off = 300 - slow.published.raceTime.value_or(0);
        if (std::fabs(off) < 0.02) break;
        wait += static_cast<int>(std::lround(off * 30));
    }
    ASSERT_TRUE(slow.finished);
    // Makes sure the long run would pass the check with a time of 300 s, so that the last case
    // below depends on the length rule alone.
    const race::RecordingVerdict verdict = race::checkRecording(slow.recording, race::PublishedRun{3, 2, 2, 300.0});
    ASSERT_TRUE(verdict.accepted()) << verdict.reason;
    writeRecording(race::recordingText(slow.recording));
    struct Case {
        double finalTime;
        bool signUpFirst;
        const char* endsOn;
        size_t racesAfter;
    };
    // The cases build on each other and their order matters. Without an account, 300.03 s ends on
    // the length rule and 200 s on the signup, which shows that the length comes first. The
    // account made in the third case also serves the fourth, where exactly 300 s is published and
    // becomes the only race.
    const std::vector<Case> cases = {
        {300.03, false, "300rule", 0}, {200, false, "signup", 0}, {300.03, true, "300rule", 0}, {300, true, "uploadcomplete", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endsOn);
        if (c.signUpFirst) signUp();
        EXPECT_EQ(publish(c.finalTime), c.endsOn);
        EXPECT_EQ(racesOnTrack3().size(), c.racesAfter);
    }
}

TEST_F(Publishing, APublicationKeepsItsTimeAndTellsChallengersTheOtherSpot) {
    signUp();
    ASSERT_EQ(publish(runTime()), "uploadcomplete");
    // The key ends in the track number, so this is the player's published time on track 3.
    EXPECT_DOUBLE_EQ(*reopened()->number("TotalTime3"), runTime());
    const auto races = racesOnTrack3();
    ASSERT_EQ(races.size(), 1u);
    EXPECT_EQ(races[0].time, run_.timer);
    EXPECT_EQ(races[0].startSide, 2);
    EXPECT_EQ(races[0].carId, 12);
    EXPECT_EQ(races[0].carClass, 2);
    EXPECT_EQ(races[0].carNumber, 42);
}

// Our own run is checked before it is sent: one the service would refuse is never sent, and
// the error screen is where it ends.
TEST_F(Publishing, ARunTheCheckRefusesIsNotSentAndEndsOnTheErrorScreen) {
    signUp();
    struct Case {
        const char* what;
        std::string recording;
        double finalTime;
    };
    // Each case spoils one half of the pair: a good recording with a time it does not support,
    // then the right time with a recording that holds no race. The account exists, so neither can
    // end on the signup instead.
    const std::vector<Case> cases = {
        {"a time 2 s faster than the run", run_.recording, runTime() - 2},
        {"two samples and no race", "3.46,0,-90,3.52,-0.01,-90.5,/", runTime()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeRecording(c.recording);
        scores->store("Coins", 1000);
        EXPECT_EQ(publish(c.finalTime), "uploaderror");
        EXPECT_TRUE(racesOnTrack3().empty());
        EXPECT_EQ(reopened()->number("TotalTime3"), 400) << "the first-run time stays";
        EXPECT_EQ(reopened()->number("Coins"), 1000);
    }
}

TEST_F(Publishing, TheUploadPaysTwoThousandAndTheBonusOnlyForANewRace) {
    struct Case {
        bool createRace;
        double coinsAfter;
        bool bonusLine;
    };
    // A new race pays 2000 for the upload and 2000 for the fastest lap: 1000 + 2000 + 2000 = 5000.
    // Otherwise only the upload is paid, which gives 3000. The fastest lap is set in both cases,
    // so createRace alone decides about the bonus.
    for (const Case& c : {Case{true, 5000, true}, Case{false, 3000, false}}) {
        SCOPED_TRACE(c.createRace);
        scores->store("Coins", 1000);
        game->g.online.createRace = c.createRace;
        game->g.lastRace.newBestLap = true;
        open("uploadcomplete");
        // The coins are stored as soon as the screen opens, before the number in the header has
        // finished counting.
        EXPECT_EQ(reopened()->number("Coins"), c.coinsAfter);
        EXPECT_TRUE(showsText("Upload Payout:"));
        EXPECT_EQ(showsText("New Fastest Lap Bonus:"), c.bonusLine);
        run(60);
        EXPECT_TRUE(showsText(game::comma_value(c.coinsAfter))) << "the header has counted up";
        EXPECT_FALSE(rt->audio().isPlaying(4)) << "the beep ends with the count";
    }
    tapOn("images/butcopy.png");
    EXPECT_EQ(alertTitle(), "Message Copied") << "there is no text-message composer: the message goes to the clipboard";
    answerAlert(1);
    key("back");
    EXPECT_TRUE(reach("multi"));
}

TEST_F(Publishing, ARefusedAccountIsSaidSoAndNotNowLeadsToTheUploadError) {
    signUp();
    // Replaces the token just received by one the service never gave out, while the user number
    // stays valid.
    game::store(*scores, game::settings::AccountToken, std::string(64, 'f'));
    // The scene is still "upload" because the alert waits for an answer. The second button is the
    // one for not now.
    EXPECT_EQ(publish(runTime()), "upload");
    EXPECT_EQ(alertTitle(), "Account Not Known");
    answerAlert(2);
    EXPECT_TRUE(reach("uploaderror"));
    EXPECT_TRUE(racesOnTrack3().empty());
}

TEST_F(Publishing, ARunThatBecameThePersonalGhostCanBeRacedOnceItIsPublished) {
    const ghost::PersonalGhost& kept = ghostfixture::realGhost(6, 4, 1);
    std::string error;
    ASSERT_EQ(ghost::keepIfFastest(dir.path(), kept, error), ghost::KeepResult::Kept) << error;
    // The kept ghost belongs to track 6, so the stored track has to be the same for the button to
    // lead to it.
    scores->store("TrackID", 6);
    game->g.online.createRace = true;
    // First the case without the flag: a ghost lying on disk is not enough, the button appears
    // only when this very run became the ghost.
    game->g.online.newPersonalGhost = false;
    open("uploadcomplete");
    EXPECT_TRUE(pictures("images/butraceghost.png").empty());
    game->g.online.newPersonalGhost = true;
    open("uploadcomplete");
    tapOn("images/butraceghost.png");
    ASSERT_TRUE(reach("multiracesettings"));
    // The tap comes while the payout may still be counting, so leaving the screen has to end the
    // beep as well.
    EXPECT_FALSE(rt->audio().isPlaying(4));
    // What the race settings need is handed over in the shared state: the ghost's name, the mark
    // that it is the player's own, and createRace switched off, since this is now a race against a
    // ghost.
    EXPECT_EQ(game->g.challenge.ghostName, ghost::kOwnGhostName);
    EXPECT_TRUE(game->g.challenge.ownGhost);
    EXPECT_EQ(game->g.online.createRace, false);
}

TEST_F(Publishing, AnUnreadableRecordingIsNeverWaitedFor) {
    signUp();
    // With an account and a time of 100 s the earlier checks pass, so the missing file is the only
    // thing left to stop the upload.
    std::filesystem::remove(dir.path() / "data.txt");
    EXPECT_EQ(publish(100), "uploaderror");
    tapOn("images/buttryagain.png");
    EXPECT_TRUE(reach("upload"));
}

TEST_F(Publishing, TheChallengeNamesThePlayerAndOpensAsMail) {
    const network::ChallengeMessage message = network::challengeMessage("Player157");
    EXPECT_EQ(message.subject, "Hey, I Challenge you on Cindertrack 2!");
    EXPECT_EQ(message.body,
              "I've uploaded a race on 'Cindertrack Game 2'. \n"
              "Think you can beat me? Simply search for my Username (Player157) when searching for races in online mode. \n"
              "Don't have the 'Cindertrack' game? download it now for IOS or Android " +
                  std::string(network::kDownloadPage));
    const std::string mail = network::mailtoAddress(message);
    // Searching backwards from position 0 can only match at the very start, so this tests how the
    // address begins.
    EXPECT_EQ(mail.rfind("mailto:?subject=Hey%2C%20I%20Challenge%20you%20on%20Cindertrack%202%21&body=I%27ve%20", 0), 0u)
        << mail;
    // A line break in the message becomes %0D%0A, the form mail addresses use, and a space becomes
    // %20 and not a plus sign.
    EXPECT_NE(mail.find("%27.%20%0D%0AThink%20"), std::string::npos) << mail;
}

}  // namespace
