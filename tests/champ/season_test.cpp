// A whole championship, headless: every heat and A-Main is raced by the race simulation with the
// autopilot at the wheel, and each result goes through the same steps the result screens take.
// The game is "killed" and launched again between the races, and after the final.

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "game/game.h"
#include "app/startup.h"
#include "champ/championship.h"
#include "game/champ_setup.h"
#include "racing/race_settings.h"
#include "race/race.h"
#include "tests/app/temp_dir.h"

namespace champ {
namespace {

// Bounds the race loop at 5400 ticks, so a car that never finishes fails the test instead of
// hanging it.
constexpr int kRaceTickLimit = 30 * 60 * 3;

class Season : public ::testing::Test {
protected:
    // A launch of the game as far as the championship needs it: the box, start-up, the globals
    // the main menu sets. Whatever the last launch did not save is lost.
    void launch(uint32_t seed) {
        // The game is built on the runtime and the box, so it is taken down before them. The old
        // box is closed before the folder is opened again, leaving the disk as the sole link
        // between launches.
        game.reset();
        rt.reset();
        scores.reset();
        config.dataDir = dir.path();
        config.assetRoot = CT2_ASSET_DIR;
        config.country = "US";
        config.autopilot = true;
        scores = app::openScores(config);
        engine::RuntimeOptions options;
        options.headless = true;
        options.assetRoot = config.assetRoot;
        options.seed = seed;
        rt = std::make_unique<engine::Runtime>(options);
        game = std::make_unique<game::Game>(*rt, *scores, config);
        app::startUp(*game, {});
        game->g.mode = game::GameMode::Champ;
    }

    // Races what the stored championship says is next, as the race scene does, and stores its record.
    std::unique_ptr<race::Race> race() {
        race::RaceSetup setup = racing::readRaceSettings(*game).setup;
        // Drawn from the runtime's generator, which launch seeds, so races differ from each other
        // while the draws follow from the launch seed.
        setup.seed = static_cast<uint32_t>(rt->random.between(0, 1 << 30));
        auto run = std::make_unique<race::Race>(setup);
        while (!run->playerFinished() && run->ticks() < kRaceTickLimit) run->tick();
        // This method returns a value, so a fatal ASSERT cannot be used here; an unfinished race
        // is reported and its record still stored.
        EXPECT_TRUE(run->playerFinished()) << "the autopilot never finished on track " << setup.track;
        scores->store("singleresult", run->singleresult());
        scores->save();
        return run;
    }

    // Needs a championship in the box that loads, since the result is used without a check.
    std::array<int, kCars> points() const { return loadChampionship(*scores)->points; }
    double coins() const { return scores->number("Coins").value_or(0); }
    // Compares each car's gain with the points for its place in the given order. The third car has
    // index 2, so place 3 and 15 points; a car not in the order gets place 0.
    static void expectGained(const std::array<int, kCars>& before, const std::array<int, kCars>& after,
                             const std::vector<int>& aMainOrder) {
        for (int id = 1; id <= kCars; ++id) {
            int gained = after[static_cast<size_t>(id - 1)] - before[static_cast<size_t>(id - 1)];
            auto at = std::find(aMainOrder.begin(), aMainOrder.end(), id);
            int place = at == aMainOrder.end() ? 0 : static_cast<int>(at - aMainOrder.begin()) + 1;
            EXPECT_EQ(gained, aMainPoints(place)) << "car " << id;
        }
    }

    // Members are destroyed in reverse order: the game first, then the runtime and the box, and
    // the folder last.
    TempDir dir;
    game::Config config;
    std::unique_ptr<engine::StorageBox> scores;
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<game::Game> game;
};

TEST_F(Season, TenEventsHeatsAndAMainsThenThePrizeOnce) {
    launch(1);
    scores->store("NoLapsChamp1", 3);
    scores->store("NoLapsChamp2", 3);
    scores->store("ChampMode", true);
    // The launch that opens event 1 drops unsaved changes, so the loop finds this championship
    // only if the set-up saved it.
    ASSERT_TRUE(game::setUpChampionship(*scores, "m", 9, rt->random));

    int aMains = 0;
    double earned = 0;
    for (int event = 1; event <= kEvents; ++event) {
        SCOPED_TRACE("event " + std::to_string(event));
        launch(100 + static_cast<uint32_t>(event));
        Championship before = *loadChampionship(*scores);
        // The track moves on by one per event whether or not the player reached the A-Main.
        ASSERT_EQ(before.track, event);
        ASSERT_EQ(before.session, 1);

        auto heat = race();
        ASSERT_EQ(heat->carCount(), kHeatCars);
        auto raced = heat->finishingOrder();
        // Both lists are sorted because only the set of cars must match, not the finishing order.
        std::sort(raced.begin(), raced.end());
        auto heatCars = before.heat1();
        std::sort(heatCars.begin(), heatCars.end());
        EXPECT_EQ(raced, heatCars) << "the race ran this event's heat 1";

        double coinsBefore = coins();
        auto outcome = applyHeatResults(*scores, rt->random);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(coins(), coinsBefore) << "a heat pays no coins";
        std::vector<int> grid;
        // Builds the expected grid by hand, heat 1's winner, heat 2's winner, heat 1's second and
        // so on, so it does not lean on the code under test.
        for (size_t place = 0; place < kHeatCars; ++place) grid.insert(grid.end(), {outcome->heat1[place], outcome->heat2[place]});
        if (!outcome->qualified()) {
            // The player is out, so the first eight of the grid score as if they had finished the
            // A-Main in that order.
            expectGained(before.points, points(), {grid.begin(), grid.begin() + kAMainCars});
            continue;
        }

        launch(200 + static_cast<uint32_t>(event));  // quit between the heat results and the A-Main
        Championship atAMain = *loadChampionship(*scores);
        ASSERT_EQ(atAMain.session, 2);
        EXPECT_EQ(atAMain.heats, grid);
        auto aMain = race();
        ASSERT_EQ(aMain->carCount(), kAMainCars);
        auto result = applyAMainResults(*scores, rt->random, aMain->newBestLap());
        ASSERT_TRUE(result);
        ++aMains;
        EXPECT_EQ(result->order, aMain->finishingOrder());
        // The heat paid nothing, so the difference since before it is the A-Main payout alone.
        EXPECT_EQ(coins() - coinsBefore, result->payout.total());
        // With eight starters the winner gets 4000 and the last car 500.
        EXPECT_EQ(result->payout.placePayout, 500 * (kAMainCars - result->place + 1));
        earned += result->payout.total();
        expectGained(before.points, points(), result->order);
    }
    // Without this, the A-Main checks could be skipped in every event and the test would still
    // pass.
    EXPECT_GT(aMains, 0) << "the autopilot should qualify now and then";

    launch(999);
    Championship done = *loadChampionship(*scores);
    EXPECT_TRUE(done.complete());
    EXPECT_EQ(done.track, 11);
    int total = 0;
    for (int p : done.points) total += p;
    // The eight places add up to 88 and are handed out on either path, so ten events give 880.
    EXPECT_EQ(total, kEvents * 88) << "every event hands out 20+17+15+12+10+7+5+2 points";
    EXPECT_EQ(continueScene(done), "champfinal");

    double beforePrize = coins();
    auto final = settleFinal(*scores);
    ASSERT_TRUE(final);
    EXPECT_TRUE(final->paidNow);
    // The expected place is worked out from the stored points, as the season's outcome is not
    // fixed in the test.
    EXPECT_EQ(final->place, rankOf(standingsOrder(done.points), 9));
    EXPECT_EQ(coins(), beforePrize + championshipPrize(final->place));
    // Each launch reads the box from disk, so the mark that the prize was paid must have been
    // saved along with the coins.
    for (int again = 0; again < 2; ++again) {
        launch(1000 + static_cast<uint32_t>(again));
        auto shownAgain = settleFinal(*scores);
        ASSERT_TRUE(shownAgain);
        EXPECT_FALSE(shownAgain->paidNow);
        EXPECT_EQ(coins(), beforePrize + championshipPrize(final->place)) << "paid exactly once";
    }
    // A lower bound only, because coins held before the first event count in the balance but not
    // in the sum of payouts.
    EXPECT_GE(beforePrize, earned);
}

}  // namespace
}  // namespace champ
