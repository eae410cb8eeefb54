// Every result screen shows the player's time and best lap of the race just run.
#include <gtest/gtest.h>

#include <functional>

#include "tests/menus/menu_fixture.h"

namespace {

// Prepares the stored state a championship result screen reads, so the screens can be opened
// without running a race.
class ResultTimes : public MenuFixture {
protected:
    // A championship of late models, the player in car 1, at `session` of event 3.
    void championship(int session, const std::string& result) {
        scores->store("ChampMode", true);
        scores->store("ChampCarType", std::string("b"));
        scores->store("ChampCar", 1.0);
        scores->store("ChampTrack", 3.0);
        scores->store("ChampSession", static_cast<double>(session));
        scores->store("ChampHeats", std::string("1,2,3,4,5,6,7,8,9,10,11,12"));
        // Every car's points go back to zero, because the screen is opened once per race case and
        // each opening should start from the same table.
        for (int id = 1; id <= 12; ++id) scores->store("ChampPoints" + std::to_string(id), 0.0);
        scores->store("singleresult", result);
        game->g.mode = game::GameMode::Champ;
    }
};

TEST_F(ResultTimes, EveryResultScreenShowsTheRaceTimeAndBestLap) {
    standIn({"champstart", "champfinal", "multi"});
    const struct {
        const char* scene;
        std::function<void()> prepare;
    } screens[] = {
        {"results", [this] { scores->store("singleresult", std::string("3,1,2")); }},
        {"champheat", [this] { championship(1, "2,1,3,4,5,6"); }},
        {"champresults", [this] { championship(2, "2,7,3,1,5,8,4,6"); }},
        {"multiresults", [this] { scores->store("multiresult", std::string("me,1")); }},
    };
    // An absent value must show as "--" and not as a zero time, and a time keeps two decimals, so
    // 31.2 reads "31.20 s". The middle case has a time but no best lap, so the two are checked
    // independently.
    const struct {
        std::optional<double> raceTime, bestLap;
        const char *time, *lap;
    } races[] = {
        {95.43, 23.06, "Time: 95.43 s", "Best Lap: 23.06 s"},
        {31.2, std::nullopt, "Time: 31.20 s", "Best Lap: --"},
        {std::nullopt, std::nullopt, "Time: --", "Best Lap: --"},
    };
    for (const auto& screen : screens) {
        for (const auto& race : races) {
            SCOPED_TRACE(screen.scene);
            game->g.mode = game::GameMode::Single;
            // Runs after the mode is set to Single, because the championship screens switch it to
            // Champ themselves. The reset above keeps that from reaching the next screen.
            screen.prepare();
            game->g.lastRace.raceTime = race.raceTime;
            game->g.lastRace.bestLap = race.bestLap;
            open(screen.scene);
            ASSERT_EQ(scenes->currentName(), screen.scene);
            EXPECT_TRUE(showsText(race.time));
            EXPECT_TRUE(showsText(race.lap));
        }
    }
}

}  // namespace
