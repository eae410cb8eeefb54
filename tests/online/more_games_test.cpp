// The more-games list: reading the list, the icon grid with its cache, and the information screen
// that leads to it.
#include <gtest/gtest.h>

#include <atomic>

#include "promo/more_games_list.h"
#include "tests/app/run_program.h"
#include "tests/online/online_fixture.h"
#include "tests/service/service_process.h"

namespace {

using promo::MoreGame;

// Builds one record in the form the list is read in: icon address, a text, the Android name and
// the iOS name joined by <SPLIT>, with <SPLAT> closing the record. Leaving out `ios` gives "42",
// so a name of "42" in a result would mean that the wrong field was read.
std::string record(const std::string& icon, const std::string& android, const std::string& ios = "42") {
    return icon + "<SPLIT>info<SPLIT>" + android + "<SPLIT>" + ios + "<SPLAT>";
}

TEST(MoreGamesList, KeepsWellFormedRecordsAndLeavesOutWhatCannotBeUsedSafely) {
    struct Case {
        std::string body;
        std::optional<std::vector<std::string>> names;  // nothing: the list failed
    };
    const std::string icon = "http://host/i.png";
    // A text without any <SPLAT> is a failed list, while a lone <SPLAT> is a list that was read
    // and holds no game. An unfinished record after the last separator is dropped and the ones
    // before it stay. Names that could leave the cache folder or hide in it, icon addresses other
    // than web ones and repeated names cost only their own record, so "ok.game-2_x" survives the
    // short record in front of it.
    const std::vector<Case> cases = {
        {record(icon, "a") + record(icon, "b"), std::vector<std::string>{"a", "b"}},
        {record(icon, "a") + icon + "<SPLIT>x<SPLIT>b", std::vector<std::string>{"a"}},
        {"A", std::nullopt},
        {"", std::nullopt},
        {"<SPLAT>", std::vector<std::string>{}},
        {record(icon, "../../etc/passwd") + record(icon, ".hidden") + record(icon, "a b") + record(icon, ""),
         std::vector<std::string>{}},
        {record("file:///etc/passwd", "a") + record("ftp://host/i.png", "b"), std::vector<std::string>{}},
        {icon + "<SPLIT>short<SPLAT>" + record(icon, "ok.game-2_x"), std::vector<std::string>{"ok.game-2_x"}},
        {record(icon, "same") + record(icon, "same"), std::vector<std::string>{"same"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        auto games = promo::parseMoreGames(c.body, true);
        // This has to be an ASSERT: once both sides agree, a list that was read guarantees that
        // c.names holds a value, which the comparison below dereferences.
        ASSERT_EQ(games.has_value(), c.names.has_value());
        if (!games) continue;
        std::vector<std::string> names;
        for (const MoreGame& game : *games) names.push_back(game.name);
        EXPECT_EQ(names, *c.names);
    }
    // The hundred names g0 to g99 all differ, so the rule against repeated names removes none of
    // them and only the upper limit can shorten the list.
    std::string many;
    for (int i = 0; i < 100; ++i) many += record(icon, "g" + std::to_string(i));
    EXPECT_EQ(promo::parseMoreGames(many, true)->size(), promo::kMostGames);
    // With false the fourth field is taken as the name: "12345" and not "droid".
    EXPECT_EQ(promo::parseMoreGames(record(icon, "droid", "12345"), false)->front().name, "12345");
}

TEST(MoreGamesList, AsksForThePlatformsGamesAtTheConfiguredAddress) {
    game::Config config;
    // The slash that ends the service address must not be doubled when the path is joined to it.
    config.serviceUrl = "http://127.0.0.1:9000/";
    EXPECT_EQ(promo::moreGamesRequestUrl(config, true), "http://127.0.0.1:9000/moregames/list?SHOWTYPE=2");
    // An address that already carries a query gets its parameters appended with &, not with a
    // second question mark. OS=IOS is added only when the flag for Android is false.
    config.moreGamesUrl = "https://maker.example/list.php?lang=en";
    EXPECT_EQ(promo::moreGamesRequestUrl(config, false), "https://maker.example/list.php?lang=en&OS=IOS&SHOWTYPE=2");
}

// Serves a list of `games` whose icons are real PNG pictures, counting icon downloads.
class MoreGamesScreen : public OnlineFixture {
protected:
    // The server is a member and so is constructed before SetUp runs, which is why its address can
    // be read here. Ads are only noted down in `ads`, in the order the game asks for them.
    void SetUp() override {
        OnlineFixture::SetUp();
        game->config.moreGamesUrl = server.url() + "/list";
        game->showAd = [this](const std::string& kind) { ads.push_back(kind); };
    }
    // Icon file and game carry the same name, g1, g2 and so on, so icons() can find the picture of
    // a game by its cache file.
    std::string listOf(int games) {
        std::string body;
        for (int i = 1; i <= games; ++i) body += record(server.url() + "/icons/g" + std::to_string(i) + ".png", "g" + std::to_string(i));
        return body;
    }
    // Looks the icons up by the path of their cache file, in the order of the game numbers and not
    // in the order on the screen. Eight is enough for the lists used here, which hold six games at
    // most.
    std::vector<std::shared_ptr<engine::Image>> icons() {
        std::vector<std::shared_ptr<engine::Image>> found;
        for (int i = 1; i <= 8; ++i)
            for (auto& image : pictures((game->config.tempDir / ("g" + std::to_string(i) + ".png")).string()))
                found.push_back(image);
        return found;
    }
    // Opens the list and gives its icons time to arrive and grow.
    void openList() {
        open("more");
        run(60);
    }

    // The body of the next /list answer. It is read when the request arrives, so a test sets it
    // before it calls openList().
    std::string list;
    // Atomic because the handlers run on the server's threads while the test reads the count.
    std::atomic<int> iconRequests = 0;
    std::vector<std::string> ads;
    const std::string png = readWhole(std::string(CT2_ASSET_DIR) + "/moregames/harborboats.png");
    // The server uses `list`, `iconRequests` and `png` from its handlers, so it is declared after
    // them: it is constructed last and destroyed first.
    FakeServer server{[this](httplib::Server& s) {
        s.Get("/list", [this](const httplib::Request& q, httplib::Response& r) {
            // A request without SHOWTYPE=2 gets an empty body, which reads as a failed list, so a
            // lost parameter makes the tests that expect icons fail.
            r.set_content(q.get_param_value("SHOWTYPE") == "2" ? list : "", "text/plain");
        });
        s.Get(R"(/icons/(\w+)\.png)", [this](const httplib::Request& q, httplib::Response& r) {
            ++iconRequests;
            // g3 arrives with a good status and an image type but holds plain text, so the
            // download succeeds and only reading the picture fails.
            r.set_content(q.matches[1] == "g3" ? std::string("not a picture") : png, "image/png");
        });
    }};
};

TEST_F(MoreGamesScreen, IconsFillRowsOfFourAndComeFromTheCacheNextTime) {
    list = listOf(6);
    openList();
    auto shown = icons();
    ASSERT_EQ(shown.size(), 5u) << "the icon that is no picture is left out";
    std::vector<engine::Point> places;
    for (auto& icon : shown) places.push_back(icon->toContent({0, 0}));
    // Sorted by row and then by column, because the lookup order says nothing about where an icon
    // was placed.
    std::sort(places.begin(), places.end(), [](auto a, auto b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    // The first row stands at x = 90, 190, 290 and 390. The missing g3 leaves no gap: the icons
    // that did load close up, and the fifth of them starts the next row at 90 again.
    for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(places[i].x, 90 + 100.0f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(places[4].x, 90);
    EXPECT_FLOAT_EQ(places[4].y - places[0].y, 120) << "the fifth icon starts the second row";
    EXPECT_FLOAT_EQ(shown[0]->xScale, 0.5f);
    // A file that is no picture must not stay in the cache, or the next visit would take it for a
    // finished download.
    EXPECT_FALSE(std::filesystem::exists(game->config.tempDir / "g3.png"));

    key("back");
    ASSERT_TRUE(reach("menu"));
    // Copies the count before the second visit. The five cached icons add nothing to it, so the
    // one extra request is the one for g3.
    const int downloads = iconRequests;
    openList();
    EXPECT_EQ(icons().size(), 5u);
    EXPECT_EQ(iconRequests, downloads + 1) << "only the broken icon is fetched again";
}

TEST_F(MoreGamesScreen, AListWithoutAUsableGameShowsTheFailureAndTheCloseButtonStillWorks) {
    // Three different ways to end without a game: the text cannot be read as a list, the list is
    // read but empty, and every record is refused. The player sees the same message for all of
    // them.
    const std::pair<const char*, std::string> bodies[] = {
        {"garbled", "garbage"},
        {"only the separator", "<SPLAT>"},
        {"every record refused", record("file:///etc/passwd", "a") + record(server.url() + "/icons/g1.png", "../x")},
    };
    for (const auto& [what, body] : bodies) {
        SCOPED_TRACE(what);
        list = body;
        openList();
        EXPECT_TRUE(showsText("Oops! There was an error trying to load. Please make sure you have a active data connection"));
        // The picture can still be found by its path, so the test asks whether it is visible and
        // not whether it exists.
        EXPECT_FALSE(picture("moreload.png")->shownOnScreen()) << "no loading picture left up";
        tapOn("moreclose.png");
        EXPECT_TRUE(reach("menu"));
    }
}

TEST_F(MoreGamesScreen, TheSocialPageAndTheGamesStoreComeFromTheConfiguration) {
    game->config.socialPage = "https://social.example/maker";
    game->config.gamesStore = "https://store.example/";
    open("info");
    run(10);  // the information screen's buttons answer from 200 ms on
    tapOn("images/butfacebook.png");
    EXPECT_EQ(rt->lastOpenedURL(), "https://social.example/maker");

    list = listOf(1);
    openList();
    ASSERT_EQ(icons().size(), 1u);
    // The store page is the configured address followed by a path that ends in the name of the
    // tapped game, here g1.
    tapOn(icons().front());
    EXPECT_EQ(rt->lastOpenedURL(), "https://store.example/apps/com.quillory.g1");
}

TEST_F(MoreGamesScreen, TheBannerComesBackAfterTheListOnlyWhenAdsAreOn) {
    for (bool showAds : {true, false}) {
        SCOPED_TRACE(showAds);
        scores->store("ShowAds", showAds);
        // Cleared in each round, so the comparison covers exactly one visit: a single banner
        // request with ads on, and no ad request of any kind with ads off.
        ads.clear();
        list = listOf(1);
        openList();
        tapOn("moreclose.png");
        ASSERT_TRUE(reach("menu"));
        EXPECT_EQ(ads, showAds ? std::vector<std::string>{"banner"} : std::vector<std::string>{});
    }
}

TEST_F(MoreGamesScreen, TheInformationScreenOffersRatingOnlyWithoutAds) {
    // The round without ads comes last, so the tap on the more-games button below happens on a
    // screen that also shows the rating button.
    for (bool showAds : {true, false}) {
        scores->store("ShowAds", showAds);
        open("info");
        EXPECT_EQ(pictures("images/butrate.png").size(), showAds ? 0u : 1u);
    }
    tapOn("images/butmore.png");
    EXPECT_TRUE(reach("more"));
}

}  // namespace

namespace {

// The game program keeps downloaded icons in the user's own cache folder, never in a folder
// shared by every user of the machine.
TEST(MoreGamesProgram, CachesTheIconsInTheUsersCacheFolder) {
    TempDir dir;
    ServiceProcess service("sqlite:" + (dir.path() / "races.db").string(), dir.path() / "service.log",
                           {"--more-games", std::string(CT2_ASSET_DIR) + "/moregames"});
    const std::string url = "http://127.0.0.1:" + std::to_string(service.port());
    const auto cache = dir.path() / "cache";
    // XDG_CACHE_HOME is set for this one command only, so the program writes below the test's
    // temporary folder and leaves the cache of the user running the tests alone.
    ProgramResult run = runCommand("env XDG_CACHE_HOME=" + cache.string() + " " + CT2_BIN_DIR +
                                   "/cindertrack --headless --scene more --frames 120 --data-dir " +
                                   (dir.path() / "data").string() + " --service " + url);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(cache / "cindertrack/harborboats.png")) << run.err;
}

}  // namespace
