/*
 * Drives races tick by tick with the autopilot at the wheel and checks what they leave behind:
 * places, finishing order, lap times, rolling start, pause and best lap. fullField builds a setup,
 * which a test may adjust before it constructs a Race from it. The test then calls tick() until
 * playerFinished(), started() or clockRunning() turns true, and reads the race's state. Each test
 * makes its own races, so none depends on what another left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "race/race.h"

namespace race {
namespace {

// 400 seconds at 30 ticks a second, or 12000 ticks: a player who never finishes ends the loop
// instead of hanging the test.
constexpr int kTickLimit = 30 * 400;

// Nine opponents and the player make the ten cars, and three laps the final Lap of 4, that
// FullRace expects; change them together. The default seed is fixed so that a failure can be
// repeated.
RaceSetup fullField(int track, const char* classCode, std::uint32_t seed = 11) {
    RaceSetup setup;
    setup.track = track;
    setup.classCode = classCode;
    setup.carId = 6;
    setup.laps = 3;
    setup.opponents = 9;
    setup.seed = seed;
    setup.autopilot = true;
    return setup;
}

// Sorted, so that comparing with 1 to 10 shows a shared place or a gap whichever car holds it: two
// cars in place 3 give 1, 2, 3, 3 and so on.
std::vector<int> places(const Race& race) {
    std::vector<int> p{race.player().lap.myPosition};
    for (const auto& op : race.computers()) p.push_back(op->lap.myPosition);
    std::sort(p.begin(), p.end());
    return p;
}

struct Field {
    int track;
    const char* classCode;
};

class FullRace : public ::testing::TestWithParam<Field> {};

TEST_P(FullRace, EveryCarClassifiedInAConsistentOrder) {
    Race race(fullField(GetParam().track, GetParam().classCode));
    std::vector<int> everyPlace(10);
    std::iota(everyPlace.begin(), everyPlace.end(), 1);
    // The same 1000 a race starts its best lap from. Laps of 9.50, 9.80 and 9.40 would take it to
    // 9.50, leave it there, then take it to 9.40.
    double best = 1000;
    while (!race.playerFinished() && race.ticks() < kTickLimit) {
        race.tick();
        ASSERT_EQ(places(race), everyPlace) << "tick " << race.ticks();
        for (const RaceEvent& e : race.events()) {
            if (e.type != RaceEventType::LapCompleted) continue;
            EXPECT_EQ(race.bestLap(), std::min(best, e.lapTime));  // replaced only by a faster lap
            best = race.bestLap();
        }
    }
    ASSERT_TRUE(race.playerFinished());
    // Lap is the lap being driven, starting at 1, so three completed laps leave it at 4.
    EXPECT_EQ(race.player().lap.Lap, 4);

    const std::vector<int>& order = race.finishingOrder();
    ASSERT_EQ(order.size(), 10u);
    // A set drops repeats, so ten ids here and ten entries above mean that no car is listed twice.
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 10u);
    std::string record;
    for (int id : order) record += (record.empty() ? "" : ",") + std::to_string(id);
    EXPECT_EQ(race.singleresult(), record);

    // Cars that finished on their own come first, then the player, then the cars the player's
    // finish stopped, in the order of their places.
    const int playerAt = static_cast<int>(std::find(order.begin(), order.end(), race.player().myColor()) - order.begin());
    int lastPlace = 0;
    for (const auto& op : race.computers()) {
        EXPECT_TRUE(op->lap.RaceOver);
        const int at = static_cast<int>(std::find(order.begin(), order.end(), op->myColor()) - order.begin());
        // A computer car that completed its three laps stands at Lap 4; one stopped by the
        // player's finish is still on an earlier lap.
        const bool finishedFirst = op->lap.Lap == 4;
        EXPECT_EQ(finishedFirst, at < playerAt);
        EXPECT_EQ(op->isGhost(), finishedFirst);
        if (!finishedFirst) {
            EXPECT_LE(op->lap.CheckCounter, race.player().lap.CheckCounter);
        }
    }
    // Starts just past the player. Places must rise along the list but may skip numbers; lastPlace
    // starts at 0, below any place.
    for (std::size_t k = playerAt + 1; k < order.size(); ++k) {
        for (const auto& op : race.computers()) {
            if (op->myColor() != order[k]) continue;
            EXPECT_GT(op->lap.myPosition, lastPlace);
            lastPlace = op->lap.myPosition;
        }
    }
    // Plausible laps for everyone: none far off the rest, as a missed line would make one.
    std::vector<double> laps;
    for (int car = 0; car < race.carCount(); ++car) {
        const auto& crossings = race.lineTicks(car);
        // Two crossings bound one lap: ticks 100 and 400 make 300 ticks, or 10.00 seconds. A car
        // with fewer than two crossings adds nothing.
        for (std::size_t k = 1; k < crossings.size(); ++k) laps.push_back(RaceClock::valueAfter(crossings[k] - crossings[k - 1]));
    }
    ASSERT_FALSE(laps.empty());
    std::sort(laps.begin(), laps.end());
    const double median = laps[laps.size() / 2];
    EXPECT_GT(laps.front(), 4);
    EXPECT_LT(laps.back(), median * 1.4);
    EXPECT_EQ(race.bestLap(), *std::min_element(race.playerLapTimes().begin(), race.playerLapTimes().end()));
}

std::vector<Field> allFields() {
    std::vector<Field> fields;
    for (int track = 1; track <= 10; ++track) {
        for (const char* code : {"s", "m", "b", ""}) fields.push_back({track, code});
    }
    return fields;
}

INSTANTIATE_TEST_SUITE_P(TracksAndClasses, FullRace, ::testing::ValuesIn(allFields()), [](const auto& info) {
    std::string code = info.param.classCode;
    return "track" + std::to_string(info.param.track) + "_" + (code.empty() ? "sprint" : code);
});

// Mean over all laps of all computer cars, in ticks; car 0 is the player and is left out. With no
// lap to count it returns 1e9, so a hard race without one fails the comparison below.
double meanComputerLap(int difficulty) {
    RaceSetup setup = fullField(4, "", 5);
    setup.difficulty = difficulty;
    setup.laps = 6;
    Race race(setup);
    while (!race.playerFinished() && race.ticks() < kTickLimit) race.tick();
    double sum = 0;
    int laps = 0;
    for (int car = 1; car < race.carCount(); ++car) {
        const auto& crossings = race.lineTicks(car);
        for (std::size_t k = 1; k < crossings.size(); ++k, ++laps) sum += crossings[k] - crossings[k - 1];
    }
    return laps ? sum / laps : 1e9;
}

TEST(Difficulty, HardComputerCarsLapFasterThanEasyOnes) {
    // Hard cars must be more than one percent quicker: against an easy mean of 300 ticks, theirs
    // must be below 297.
    EXPECT_LT(meanComputerLap(3), meanComputerLap(1) * 0.99);
}

TEST(RollingStart, ComputerCarOneOrThePoleStartsTheRace) {
    for (int opponents : {0, 1, 5}) {
        for (std::uint32_t seed = 1; seed <= 3; ++seed) {
            RaceSetup setup = fullField(6, "b", seed);
            setup.opponents = opponents;
            Race race(setup);
            while (!race.started() && race.ticks() < kFormationLimitTicks) race.tick();
            EXPECT_LT(race.ticks(), 20 * 30) << opponents << " opponents, seed " << seed;
            // The start of the race and the start of the clock are separate moments: the clock is
            // still off when started() turns true.
            EXPECT_FALSE(race.clockRunning());
        }
    }
}

// togglePause returns whether the race is paused afterwards, so false means either resumed or
// refused.
TEST(Pause, OnlyWhileTheClockRunsAndBeforeThePlayerFinishes) {
    RaceSetup setup = fullField(2, "s");
    setup.laps = 1;
    Race race(setup);
    race.tick();
    EXPECT_FALSE(race.togglePause());  // the clock is not running yet
    while (!race.clockRunning()) race.tick();
    for (int i = 0; i < 20; ++i) race.tick();
    const b2Vec2 before = race.computers()[0]->body().GetLinearVelocity();
    const int clock = race.raceClock().ticks();
    ASSERT_TRUE(race.togglePause());
    EXPECT_EQ(race.player().body().GetLinearVelocity().Length(), 0);
    for (int i = 0; i < 30; ++i) race.tick();
    EXPECT_EQ(race.raceClock().ticks(), clock);
    EXPECT_LT(race.computers()[0]->body().GetLinearVelocity().Length(), 1e-3);
    EXPECT_FALSE(race.togglePause());
    // Compared exactly: resuming must give back the very velocity the car had before the pause,
    // not let it accelerate again from rest.
    EXPECT_EQ(race.computers()[0]->body().GetLinearVelocity(), before);
    while (!race.playerFinished() && race.ticks() < kTickLimit) race.tick();
    ASSERT_TRUE(race.playerFinished());
    EXPECT_FALSE(race.togglePause());
}

TEST(BestLap, NewBestAgainstTheStoredOne) {
    RaceSetup setup = fullField(10, "s");
    setup.opponents = 0;
    setup.storedBestLap = 10000;
    Race fresh(setup);
    while (!fresh.clockRunning()) fresh.tick();
    EXPECT_TRUE(fresh.newBestLap());  // the race's 1000 beats the stored default at once
    // No lap gets down to one second, so the stored time stands through all three laps.
    setup.storedBestLap = 1;
    Race unbeaten(setup);
    while (!unbeaten.playerFinished() && unbeaten.ticks() < kTickLimit) unbeaten.tick();
    EXPECT_FALSE(unbeaten.newBestLap());
    EXPECT_EQ(unbeaten.playerLapTimes().size(), 3u);
}

TEST(Determinism, SameSeedSameResult) {
    auto run = [](std::uint32_t seed) {
        Race race(fullField(7, "", seed));
        while (!race.playerFinished() && race.ticks() < kTickLimit) race.tick();
        return std::make_pair(race.singleresult(), race.ticks());
    };
    // The tick count is compared too, so runs that differ in timing but share a finishing order
    // still fail.
    EXPECT_EQ(run(9), run(9));
}

}  // namespace
}  // namespace race
