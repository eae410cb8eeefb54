// The race browser, the race search, the download screen and the online race settings, against
// a stand-in service whose answers each test scripts.
#include <gtest/gtest.h>

#include <functional>

#include "tests/online/online_fixture.h"
#include "tests/race/recorded_runs.h"

namespace {

// A race list entry: eleven fields, as the service sends them.
std::string entry(int raceId, int track, const std::string& name, int total, int car = 3, int side = 2, int carClass = 2,
                  int number = 42) {
    // `total` is the number of races in the whole list and is repeated in each entry. The screens
    // work out the number of pages from it, not from the number of entries that arrived.
    return std::to_string(raceId) + "," + std::to_string(track) + ",95.5,0," + std::to_string(car) + ",race.txt," +
           std::to_string(side) + "," + name + "," + std::to_string(total) + "," + std::to_string(carClass) + "," +
           std::to_string(number);
}
// The entries are called Racer1, Racer2 and so on, which is what shownRows() looks for. A `total`
// above `count` makes the service appear to have further pages.
std::string list(int count, int total, int track = 1) {
    std::string body;
    for (int i = 1; i <= count; ++i) body += entry(i, track, "Racer" + std::to_string(i), total) + "/";
    return body;
}

// Points the game at the scripted service. A request for which nothing was scripted is answered
// with an error, so each test sets the answer before the step that asks for it.
class RaceLists : public OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        pointAt(service.url());
    }
    void openAnswered(const std::string& scene) {
        open(scene);
        waitForAnswer();
    }
    void tapAndWait(const std::string& path) {
        tapOn(path);
        waitForAnswer();
    }
    // Reads the four arrows in the order of the Arrows type: previous, first, next, last. A
    // disabled arrow stays on the screen but is faded, so its alpha tells the two states apart.
    std::vector<bool> arrows() {
        std::vector<bool> enabled;
        for (const char* path : {"images/butup1.png", "images/butup2.png", "images/butdown1.png", "images/butdown2.png"})
            enabled.push_back(picture(path)->alpha > 0.5f);
        return enabled;
    }
    // Counts the rows by the names list() hands out, so entries with other names, such as "Ann",
    // are not counted.
    int shownRows() {
        int rows = 0;
        for (int i = 1; i <= 5; ++i) rows += showsText("Racer" + std::to_string(i)) ? 1 : 0;
        return rows;
    }
    // Returns the parameters of the latest request as sent, or an empty text when there was none.
    // Tests compare the whole text, so the order of the parameters counts too.
    std::string lastRequest(const std::string& endpoint) {
        auto all = service.requests(endpoint);
        return all.empty() ? "" : all.back();
    }

    ScriptedService service;
};

using Arrows = std::vector<bool>;  // previous, first, next, last

TEST_F(RaceLists, TheBrowserAsksForItsTrackAndWrapsFromTenToOne) {
    scores->store("TrackID", 10);
    service.answer("getraces.php", list(1, 1, 10));
    openAnswered("downloadrace");
    // CarType=5 asks for all classes and is how the browser opens.
    EXPECT_EQ(lastRequest("getraces.php"), "CarType=5&CurrentTrack=10&NumLaps=10&Page=1");
    // "NAN" is the service's answer when there is no race to list. It is not an error, so the
    // browser moves on to the new track and shows no rows.
    service.answer("getraces.php", "NAN");
    tapAndWait("images/butspeedway2.png");
    EXPECT_EQ(lastRequest("getraces.php"), "CarType=5&CurrentTrack=1&NumLaps=10&Page=1");
    EXPECT_TRUE(picture("images/track1/track.png"));
    EXPECT_EQ(shownRows(), 0);
    service.answer("getraces.php", "NAN");
    tapAndWait("images/butcar5.png");
    // The class wraps like the track does: after 5, all classes, comes class 1.
    EXPECT_EQ(lastRequest("getraces.php"), "CarType=1&CurrentTrack=1&NumLaps=10&Page=1");
    EXPECT_TRUE(picture("images/butcar1.png"));
}

// The browser opens on the stored track, unless the player's own published races are all on other
// tracks: then on the first of those.
TEST_F(RaceLists, TheBrowserOpensWhereThePlayersOwnRacesAre) {
    struct Case {
        const char* name;
        int storedTrack;
        std::vector<std::pair<int, double>> published;  // track, last published race time
        int opensOn;
    };
    // The stored track wins as soon as it has a published race of its own, as in the second case.
    // In the last one 9 is stored before 5 and the browser still opens on 5, so the lowest track
    // number decides.
    for (const Case& c : {Case{"nothing published", 3, {}, 3}, Case{"published on the stored track", 3, {{3, 90.5}, {6, 80}}, 3},
                          Case{"published elsewhere only", 1, {{4, 105.72}}, 4},
                          Case{"published on two other tracks", 2, {{9, 70}, {5, 90}}, 5}}) {
        SCOPED_TRACE(c.name);
        scores->store("TrackID", c.storedTrack);
        // The box is shared by all cases, so each one first puts every track back to 400, the time
        // of a track without a published race.
        for (int track = 1; track <= 10; ++track) scores->store("TotalTime" + std::to_string(track), 400.0);  // none
        for (auto [track, time] : c.published) scores->store("TotalTime" + std::to_string(track), time);
        service.answer("getraces.php", "NAN");
        openAnswered("downloadrace");
        EXPECT_EQ(lastRequest("getraces.php"), "CarType=5&CurrentTrack=" + std::to_string(c.opensOn) + "&NumLaps=10&Page=1");
        EXPECT_TRUE(picture("images/speedway" + std::to_string(c.opensOn) + ".png"));
    }
}

TEST_F(RaceLists, TheArrowsFollowTheTotalAndThePage) {
    struct Case {
        int total;
        Arrows onFirstPage;
    };
    // A page holds five rows, so five races leave all arrows disabled, while a sixth makes a
    // second page and enables next and last.
    for (const Case& c : {Case{5, {false, false, false, false}}, Case{6, {false, false, true, true}}}) {
        SCOPED_TRACE(c.total);
        service.answer("getraces.php", list(5, c.total));
        openAnswered("downloadrace");
        EXPECT_EQ(arrows(), c.onFirstPage);
    }
    service.answer("getraces.php", list(1, 6));
    tapAndWait("images/butdown2.png");
    EXPECT_EQ(lastRequest("getraces.php"), "CarType=5&CurrentTrack=1&NumLaps=10&Page=2");
    EXPECT_EQ(arrows(), (Arrows{true, true, false, false}));
    // The only row of page 2 carries the number 6: five rows stand on the page before it.
    EXPECT_TRUE(showsText("6")) << "rows are numbered from the page";
    service.answer("getraces.php", list(1, 6));
    tapAndWait("images/butdown1.png");
    // The three requests are the two openings and the tap on the last arrow. The tap on the
    // disabled one adds none.
    EXPECT_EQ(service.requests("getraces.php").size(), 3u) << "a disabled arrow asks for nothing";
}

TEST_F(RaceLists, ANetworkErrorPutsThePageTheTrackAndTheArrowsBack) {
    scores->store("TrackID", 4);
    service.answer("getraces.php", list(5, 20, 4));
    openAnswered("downloadrace");
    // Twenty races make four pages, and two taps on next lead from page 1 to page 3.
    for (int page = 2; page <= 3; ++page) {
        service.answer("getraces.php", list(5, 20, 4));
        tapAndWait("images/butdown1.png");
    }
    // All four arrows are enabled on page 3, whereas page 4 would disable next and last. Had the
    // failed step to page 4 been kept, the arrows would differ.
    const Arrows onPage3 = arrows();
    service.answer("getraces.php", "down", 503);
    tapAndWait("images/butdown1.png");
    EXPECT_EQ(alertTitle(), "Network Error");
    answerAlert(1);
    EXPECT_EQ(arrows(), onPage3);
    EXPECT_EQ(shownRows(), 5) << "the rows keep what they showed";

    // The same for the track: the browser has to return from the requested track 5 to track 4,
    // whose list is still in the rows.
    service.answer("getraces.php", "down", 503);
    tapAndWait("images/butspeedway2.png");
    answerAlert(1);
    EXPECT_TRUE(picture("images/track4/track.png")->shownOnScreen());
    service.answer("getraces.php", list(5, 20, 4));
    tapAndWait("images/butdown1.png");
    // Asking for page 4 of track 4 proves that the page was still 3 after both failures, and not
    // merely that the arrows looked right.
    EXPECT_EQ(lastRequest("getraces.php"), "CarType=5&CurrentTrack=4&NumLaps=10&Page=4");
}

TEST_F(RaceLists, AShorterListHidesTheRestAndTheirRowsTakeNoTaps) {
    service.answer("getraces.php", list(5, 7));
    openAnswered("downloadrace");
    service.answer("getraces.php", list(2, 7));
    tapAndWait("images/butdown1.png");
    EXPECT_EQ(shownRows(), 2);
    // Tapped by position because the row is hidden and has nothing left to find it by. A row that
    // still answered would open its old race.
    rt->tap(210, 176);  // where row 3 was
    settle();
    EXPECT_EQ(shown(), "downloadrace");
}

TEST_F(RaceLists, ChoosingARaceStoresTheBrowsedTrackAndHandsTheRaceOn) {
    scores->store("TrackID", 2);
    service.answer("getraces.php", "NAN");
    openAnswered("downloadrace");
    // Race 77 on track 3, car 9 from side 1 in class 4 with number 58. Each value differs from the
    // defaults of entry(), so fields that were mixed up would show below.
    service.answer("getraces.php", entry(77, 3, "Ann", 1, 9, 1, 4, 58));
    tapAndWait("images/butspeedway2.png");
    game->g.challenge.ownGhost = true;  // left from racing a personal ghost
    tapOn(picture("images/sprint9.png"));
    ASSERT_TRUE(reach("download"));
    // Browsing alone does not change the stored track. Choosing the race does: the box held 2 and
    // now holds the 3 of the list on the screen.
    EXPECT_EQ(box("TrackID"), "3");
    EXPECT_EQ(game->g.challenge.raceId, "77");
    EXPECT_EQ(game->g.challenge.carId, 9);
    EXPECT_EQ(game->g.challenge.playerSpot, 1);
    EXPECT_EQ(game->g.challenge.carClass, race::CarClass::Sprint);
    EXPECT_EQ(game->g.challenge.carNumber, 58);
    EXPECT_EQ(game->g.challenge.ghostName, "Ann") << "the name over the recorded car";
    EXPECT_FALSE(game->g.challenge.ownGhost);
    EXPECT_EQ(game->g.challenge.backScene, "downloadrace");
}

TEST_F(RaceLists, TheSearchSendsTheCleanNameAndPagesThroughTheLastSearch) {
    open("searchrace");
    // Apostrophe, comma and slash are taken out of the name. Comma and slash separate the fields
    // and entries of a race list, so a name must not contain them.
    field()->setText("Al'ic,e/");
    service.answer("searchraces.php", list(5, 12));
    tapAndWait("images/butsearchuser.png");
    EXPECT_EQ(lastRequest("searchraces.php"), "UserName=Alice&Page=1&refresh=true");
    EXPECT_EQ(field()->text(), "Alice");

    // A name that is typed but not yet searched for must not mix into the pages of the list on the
    // screen, so next still asks for Alice. A page request also carries NumLaps, which a new
    // search leaves out.
    field()->setText("Bob");
    service.answer("searchraces.php", list(5, 12));
    tapAndWait("images/butdown1.png");
    EXPECT_EQ(lastRequest("searchraces.php"), "UserName=Alice&NumLaps=10&Page=2&refresh=true");

    service.answer("searchraces.php", list(1, 1));
    tapAndWait("images/butsearchuser.png");
    EXPECT_EQ(lastRequest("searchraces.php"), "UserName=Bob&Page=1&refresh=true") << "a new name starts on its first page";
}

// The switch asks for the same list in the other order from its first page, keeps the choice in
// the box at once (a failed request included), and both screens open in the order last chosen.
TEST_F(RaceLists, TheNewestFastestSwitchReordersFromPageOneAndIsRemembered) {
    scores->store("TrackID", 4);
    service.answer("getraces.php", list(5, 20, 4));
    openAnswered("downloadrace");
    EXPECT_TRUE(picture("images/butnewest.png"));
    // Moves to page 2 first, so that the return to page 1 after the switch can be seen.
    service.answer("getraces.php", list(5, 20, 4));
    tapAndWait("images/butdown1.png");
    service.answer("getraces.php", list(5, 20, 4));
    tapAndWait("images/butnewest.png");
    EXPECT_EQ(lastRequest("getraces.php"), "CarType=5&CurrentTrack=4&NumLaps=10&Page=1&order=fastest");
    // The button shows the order in use, not the one a tap would bring. Newest is the default and
    // sends no order parameter.
    EXPECT_TRUE(picture("images/butfastest.png"));
    EXPECT_EQ(box("RaceListOrder"), "fastest");
    service.answer("getraces.php", list(5, 20, 4));
    tapAndWait("images/butdown2.png");
    // The chosen order stays with the page requests: last leads to page 4 of twenty races, still
    // fastest first.
    EXPECT_EQ(lastRequest("getraces.php"), "CarType=5&CurrentTrack=4&NumLaps=10&Page=4&order=fastest");

    service.answer("getraces.php", "down", 503);
    tapAndWait("images/butfastest.png");
    answerAlert(1);
    // The choice is stored although its request failed, unlike the page and the track, which go
    // back after an error.
    EXPECT_EQ(box("RaceListOrder"), "newest");
    EXPECT_TRUE(picture("images/butnewest.png"));
    service.answer("getraces.php", list(5, 20, 4));
    // Switches to fastest once more, so that the two screens opened next have something other than
    // the default to remember.
    tapAndWait("images/butnewest.png");

    service.answer("getraces.php", "NAN");
    openAnswered("downloadrace");
    EXPECT_EQ(lastRequest("getraces.php"), "CarType=5&CurrentTrack=4&NumLaps=10&Page=1&order=fastest");
    open("searchrace");
    EXPECT_TRUE(picture("images/butfastest.png"));
    // This tap sets the order back to newest without a request, which is why the search for Ann
    // below goes out without an order parameter.
    tapOn("images/butfastest.png");
    settle();
    EXPECT_TRUE(service.requests("searchraces.php").empty()) << "nothing to reorder before a search";
    field()->setText("Ann");
    service.answer("searchraces.php", list(5, 12));
    tapAndWait("images/butsearchuser.png");
    EXPECT_EQ(lastRequest("searchraces.php"), "UserName=Ann&Page=1&refresh=true");
    service.answer("searchraces.php", list(5, 12));
    tapAndWait("images/butnewest.png");
    EXPECT_EQ(lastRequest("searchraces.php"), "UserName=Ann&NumLaps=10&Page=1&refresh=true&order=fastest");
}

TEST_F(RaceLists, ASearchWithoutRacesSaysSo) {
    open("searchrace");
    service.answer("searchraces.php", "NAN");
    tapAndWait("images/butsearchuser.png");
    // An empty name is sent as it is: the search asks the service and does not stop at the field.
    EXPECT_EQ(lastRequest("searchraces.php"), "UserName=&Page=1&refresh=true");
    EXPECT_EQ(alertTitle(), "No Races Found");
}

TEST_F(RaceLists, AnEmptyListSaysThereAreNoRacesUntilRacesArrive) {
    // `ask` does whatever is still needed to arrive at an empty list once the scene is open.
    // Nothing is left to do for the browser, whose opening already asks.
    const struct {
        const char* what;
        const char* scene;
        const char* endpoint;
        std::function<void()> ask;
        const char* message;
    } cases[] = {
        {"browser, all classes", "downloadrace", "getraces.php", [] {},
         "No races on this track yet. Create one from the online menu!"},
        {"browser, one class", "downloadrace", "getraces.php", [this] {
             // Opening the browser used up the first answer, and the change of class is a second
             // request.
             service.answer("getraces.php", "NAN");
             tapAndWait("images/butcar5.png");
         },
         "No races in this class on this track yet."},
        {"search for a player", "searchrace", "searchraces.php",
         [this] {
             field()->setText("Zed");
             // The search screen sends nothing when it opens, so the answer scripted before it is
             // still there for this tap.
             tapAndWait("images/butsearchuser.png");
             // An empty search also raises an alert, which has to be closed before the text on the
             // screen can be checked and the next tap can get through.
             answerAlert(1);
         },
         "No races by Zed yet."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        service.answer(c.endpoint, "NAN");
        openAnswered(c.scene);
        c.ask();
        settle();
        EXPECT_TRUE(showsText(c.message));
        service.answer(c.endpoint, list(2, 2));
        if (std::string(c.scene) == "downloadrace") {
            // Each screen is made to ask again in its own way, the browser by going to the next
            // track and the search by searching once more.
            tapAndWait("images/butspeedway2.png");
        } else {
            tapAndWait("images/butsearchuser.png");
        }
        EXPECT_EQ(shownRows(), 2);
        EXPECT_FALSE(showsText(c.message));
    }
}

TEST_F(RaceLists, AFoundRaceStoresItsOwnTrackAndBackLeavesNoField) {
    scores->store("TrackID", 2);
    open("searchrace");
    // A search can find races on any track, so the track to store comes from the chosen entry, 7,
    // and not from the 2 in the box.
    service.answer("searchraces.php", entry(5, 7, "Ann", 1));
    tapAndWait("images/butsearchuser.png");
    tapOn(picture("images/track7/track.png"));
    ASSERT_TRUE(reach("download"));
    EXPECT_EQ(box("TrackID"), "7");
    EXPECT_EQ(game->g.challenge.backScene, "searchrace");
    // The name field must be taken off the stage on every way out of the search, by choosing a
    // race as well as by going back.
    EXPECT_TRUE(fieldsOnStage().empty());

    open("searchrace");
    key("back");
    ASSERT_TRUE(reach("multi"));
    EXPECT_TRUE(fieldsOnStage().empty());
}

// A recording's text read as the file is read.
race::Recording recordingOf(const std::string& text) {
    // value() throws if the text cannot be read, so a broken sample fails the test instead of
    // being compared.
    std::string error;
    return race::parseRecordingText(text, error).value();
}

TEST_F(RaceLists, TheDownloadKeepsTheRecordingRead) {
    const race::PublishableRun& real = race::publishableRun(5, 1, 1);
    const race::Recording read = recordingOf(real.recording);
    // The recording may arrive with a comma in front of the first value. Both forms have to give
    // the same recording.
    for (const std::string& answer : {real.recording, "," + real.recording}) {
        SCOPED_TRACE(answer.substr(0, 20));
        // Track, spot, class and car must be those of the real run, because the download is
        // checked against the chosen race before it is kept.
        scores->store("TrackID", 5);
        game->g.challenge.playerSpot = 1;
        game->g.challenge.carClass = race::CarClass::Midget;
        game->g.challenge.raceId = "12";
        game->g.challenge.carId = 12;  // the car of the real run
        game->g.online.createRace = true;
        service.answer("download.php", answer);
        open("download");
        ASSERT_TRUE(reach("multiracesettings"));
        // The body of a download request is the bare race number.
        EXPECT_EQ(lastRequest("download.php"), "12");
        EXPECT_EQ(game->g.challenge.recording, read);
        // Downloading someone's race means racing against it, so createRace is switched off and
        // the settings offer the start button in place of the create button.
        EXPECT_EQ(game->g.online.createRace, false);
        EXPECT_TRUE(picture("images/butstartrace.png"));
    }
}

// A recording that cannot be read, or could not have driven ten laps of the chosen race, is
// refused before the race settings can sell an upgrade: the lobby with "Race Error", nothing
// spent, the last download kept.
TEST_F(RaceLists, ARefusedDownloadCostsNothingAndKeepsTheLastRecording) {
    const race::PublishableRun& real = race::publishableRun(5, 1, 1);
    struct Case {
        const char* what;
        std::string answer;
        int track, side;
        race::CarClass carClass;
    };
    // The real run with the value at `index` (from 0) replaced by `value`.
    auto spoilt = [&real](std::size_t index, const std::string& value) {
        // Steps over `index` commas to reach the start of the value and keeps everything from the
        // comma after it. In "3.46,0,-90,3.52" index 2 starts at position 7, so "-90" is replaced.
        // The value has to be followed by a comma.
        std::size_t from = 0;
        for (std::size_t i = 0; i < index; ++i) from = real.recording.find(',', from) + 1;
        return real.recording.substr(0, from) + value + real.recording.substr(real.recording.find(',', from));
    };
    // The first six answers are damaged or hold no race. The last two are an intact run offered
    // under the wrong track or the wrong side: it can be read, but it does not fit the race that
    // was chosen.
    const std::vector<Case> cases = {
        {"five values and no race", "5,0,-90,3,/", 5, 1, race::CarClass::Midget},
        {"an empty answer", "", 5, 1, race::CarClass::Midget},
        {"cut short", real.recording.substr(0, real.recording.size() / 2), 5, 1, race::CarClass::Midget},
        {"garbled", spoilt(7, "<html>"), 5, 1, race::CarClass::Midget},
        {"NaN", spoilt(0, "NaN"), 5, 1, race::CarClass::Midget},
        {"a huge number", spoilt(4, "1000000000000"), 5, 1, race::CarClass::Midget},
        {"a real run listed on another track", real.recording, 4, 1, race::CarClass::Midget},
        {"a real run listed from the other side", real.recording, 5, 2, race::CarClass::Midget},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scores->store("Coins", 10000);
        scores->store("TrackID", c.track);
        game->g.challenge.playerSpot = c.side;
        game->g.challenge.carClass = c.carClass;
        game->g.challenge.recording = race::Recording{{{1, 2, 3}}};
        game->g.challenge.raceId = "12";
        game->g.challenge.carId = 12;  // the car of the real run
        game->g.online.createRace = true;
        service.answer("download.php", c.answer);
        open("download");
        ASSERT_TRUE(reach("multi"));
        EXPECT_EQ(alertTitle(), "Race Error");
        answerAlert(1);
        EXPECT_EQ(game->g.challenge.recording, (race::Recording{{{1, 2, 3}}}));
        // The refusal must not turn createRace off, which a download that is accepted does.
        EXPECT_EQ(game->g.online.createRace, true);
        EXPECT_EQ(reopened()->number("Coins"), 10000);
    }
}

// The race settings that follow a download offer to watch the race first; Race it leads back to
// them, and Back to the list the race was chosen from.
TEST_F(RaceLists, ADownloadedRaceCanBeWatchedBeforeItIsRaced) {
    const race::PublishableRun& real = race::publishableRun(5, 1, 1);
    scores->store("TrackID", 5);
    game->g.challenge.raceId = "12";
    game->g.challenge.carId = 12;  // the car of the real run
    game->g.challenge.carClass = race::CarClass::Midget;
    game->g.challenge.carNumber = 42;
    game->g.challenge.playerSpot = 1;
    game->g.challenge.backScene = "downloadrace";
    service.answer("download.php", real.recording);
    open("download");
    ASSERT_TRUE(reach("multiracesettings"));
    tapOn("images/butwatch.png");
    ASSERT_TRUE(reach("watchrace"));
    EXPECT_EQ(game->g.challenge.recording, recordingOf(real.recording));
    tapOn("images/butraceit.png");
    ASSERT_TRUE(reach("multiracesettings"));
    tapOn("images/butwatch.png");
    ASSERT_TRUE(reach("watchrace"));
    // Going back opens the browser, which asks for its list at once, so the answer has to be ready
    // before the key is pressed.
    service.answer("getraces.php", "NAN");
    key("back");
    EXPECT_TRUE(reach("downloadrace"));
}

TEST_F(RaceLists, TheOnlineRaceSettingsLeadBackToWhereTheRaceCameFrom) {
    struct Case {
        bool createRace;
        std::optional<std::string> goBack;
        const char* start;
        const char* back;
    };
    // The first case has a screen to go back to as well, but a race being created came from the
    // track choice, so createRace takes precedence over backScene.
    const std::vector<Case> cases = {{true, "searchrace", "images/butcreaterace.png", "selecttrack"},
                                     {false, "searchrace", "images/butstartrace.png", "searchrace"},
                                     {false, "downloadrace", "images/butstartrace.png", "downloadrace"}};
    // Only the last case opens the browser and needs this answer. The track choice and the search
    // ask for nothing when they open.
    service.answer("getraces.php", "NAN");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.back);
        game->g.online.createRace = c.createRace;
        game->g.challenge.backScene = c.goBack;
        scores->store("EngineUpgrade", 10);
        open("multiracesettings");
        // Opening the settings sets the stored engine upgrade back to 0, so an upgrade left over
        // from an earlier race is not carried into this one.
        EXPECT_EQ(box("EngineUpgrade"), "0");
        EXPECT_TRUE(picture(c.start));
        key("back");
        EXPECT_TRUE(reach(c.back));
    }
    game->g.online.createRace = false;
    open("multiracesettings");
    tapOn("images/butstartrace.png");
    EXPECT_TRUE(reach("loading2"));
}

}  // namespace
