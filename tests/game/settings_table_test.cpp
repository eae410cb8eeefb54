/*
 * Checks the table that declares the game's stored settings: finding a declaration from a key's
 * name, reading with a fallback, and writing with a check. The reading tests put values into the
 * box directly, past the declarations, to imitate a file with bad contents. The writing tests go
 * through the game's own functions and look at what the box, or the file saved from it, then
 * holds.
 */
#include "game/settings_table.h"

#include <gtest/gtest.h>

#include <limits>

#include "../app/temp_dir.h"
#include "game/stored_settings.h"

namespace {

using namespace game::settings;
using engine::BoxValue;

}  // namespace

TEST(SettingsTable, KeysAreFoundByTheirNamesFamiliesByTheirMembers) {
    struct Case {
        const char* key;
        const game::Setting* declaration;  // nothing: not a key of the game
        int outer = 0, inner = 0;
    };
    // Family keys are a name followed by their indexes with nothing between them: "Cars112" is
    // outer 1, inner 12, and "Cars41" is outer 4, inner 1. An index out of range, a leading zero
    // or a missing index makes the name unknown, as with "BestLap11", "BestLap07" and "Cars1".
    for (const Case& c : {Case{"TrackID", &TrackID, 0, 0}, {"BestLap7", &BestLap, 7, 0}, {"BestLap10", &BestLap, 10, 0},
                          {"Cars112", &Cars, 1, 12}, {"Cars41", &Cars, 4, 1}, {"ChampPoints12", &ChampPoints, 12, 0},
                          {"BestLap11", nullptr}, {"BestLap0", nullptr}, {"BestLap07", nullptr}, {"BestLap", nullptr},
                          {"Cars51", nullptr}, {"Cars113", nullptr}, {"Cars1", nullptr}, {"CurrentCar5", nullptr},
                          {"Flag", nullptr}}) {
        auto found = game::findSetting(c.key);
        if (!c.declaration) {
            EXPECT_FALSE(found) << c.key;
            continue;
        }
        ASSERT_TRUE(found) << c.key;
        EXPECT_EQ(found->setting, c.declaration) << c.key;
        EXPECT_EQ(found->name, c.key);
        EXPECT_EQ(found->outer, c.outer) << c.key;
        EXPECT_EQ(found->inner, c.inner) << c.key;
    }
}

// Guards the table against contradicting itself. Each key's name must lead back to the setting
// that produced it, and a first-run value, where there is one, must pass that setting's own check.
TEST(SettingsTable, EveryFirstRunValueIsOneItsKeyAccepts) {
    for (const game::Setting* setting : game::allSettings())
        for (const game::SettingKey& key : setting->keys()) {
            ASSERT_EQ(game::findSetting(key.name)->setting, setting) << key.name;
            if (auto value = key.firstRunValue()) {
                EXPECT_TRUE(setting->accepts(*value)) << key.name;
            }
        }
}

TEST(SettingsTable, AValueOfTheWrongTypeOrOutOfRangeReadsAsTheFirstRunValue) {
    TempDir dir;
    auto box = engine::StorageBox::open(dir.path() / "scores.db");
    struct Case {
        const char* key;
        BoxValue stored;
        int64_t reads;
    };
    // Numbers are stored as doubles, so 4.0 reads as 4, but 2.5 is no whole number and falls back
    // to 1. The fallback is the key's own first-run value: 15 for "NoLapsChamp2", 0 for "Coins".
    for (const Case& c : {Case{"TrackID", 4.0, 4}, {"TrackID", 11.0, 1}, {"TrackID", 2.5, 1}, {"TrackID", true, 1},
                          {"NoLapsChamp2", 2.0, 15}, {"CurrentCar3", 12.0, 12}, {"CurrentCar3", 13.0, 1},
                          {"Coins", -5.0, 0}, {"Coins", 4250.0, 4250}}) {
        box->store(c.key, c.stored);
        EXPECT_EQ(game::wholeSetting(*box, *game::findSetting(c.key)), c.reads) << c.key;
    }
    EXPECT_FALSE(game::storedWhole(*box, ChampCar)) << "no first-run value and nothing stored";
    box->store("ChampCarType", std::string("q"));
    // The stored-value readers return nothing for an unacceptable value, while the flag below
    // falls back to its first-run value, true.
    EXPECT_FALSE(game::storedText(*box, ChampCarType));
    box->store("SoundOn", std::string("yes"));
    EXPECT_TRUE(game::flagSetting(*box, SoundOn));
}

TEST(SettingsTable, AWriteIsCheckedAgainstItsDeclarationAndARefusedOneChangesNothing) {
    TempDir dir;
    auto box = engine::StorageBox::open(dir.path() / "scores.db");
    struct Case {
        const char* what;
        game::SettingKey key;
        BoxValue before, written;
        bool stored;
        BoxValue holds;  // in the box, and on disk after a save
    };
    // Every ordered comparison with NaN is false, so a check that only looks for values below or
    // above a range would let it in.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case& c : {
             Case{"in range", TrackID, 3.0, 4.0, true, 4.0},
             {"past the last track", TrackID, 3.0, 11.0, false, 3.0},
             {"a fraction of a whole key", TrackID, 3.0, 2.5, false, 3.0},
             {"of another type", SoundOn, false, std::string("yes"), false, false},
             {"a member of a family", BestLap(7), 40.0, 23.46, true, 23.46},
             {"not a number at all", BestLap(7), 40.0, nan, false, 40.0},
             {"a balance with a fraction keeps its whole coins", Coins, 10.0, 4250.75, true, 4250.0},
             {"a negative balance", Coins, 10.0, -5.0, false, 10.0},
             {"a name the race service would refuse", UserName, std::string("Ann"), std::string("A,nn"), false,
              std::string("Ann")},
             {"a car class that does not exist", ChampCarType, std::string("b"), std::string("q"), false, std::string("b")},
         }) {
        // Puts the earlier value in directly, so a refused write can be told from one that cleared
        // the key or reset it.
        box->store(c.key.name, c.before);
        EXPECT_EQ(game::store(*box, c.key, c.written), c.stored) << c.what;
        ASSERT_TRUE(box->save());
        // Reads the file through a second box, so the comparison is with what was saved and not
        // with the first box's memory.
        auto reopened = engine::StorageBox::open(dir.path() / "scores.db");
        EXPECT_EQ(reopened->retrieve(c.key.name), c.holds) << c.what;
    }
}

TEST(SettingsTable, ANamedWriteGoesThroughTheDeclarationOfAKeyTheGameKnows) {
    TempDir dir;
    auto box = engine::StorageBox::open(dir.path() / "scores.db");
    // A refused write must not create the key either. "Filler" has no declaration to be checked
    // against and is stored as given.
    EXPECT_FALSE(game::storeNamed(*box, "Difficulty", 7.0));
    EXPECT_FALSE(box->contains("Difficulty"));
    EXPECT_TRUE(game::storeNamed(*box, "BestLap3", 21.5));
    EXPECT_EQ(box->number("BestLap3"), 21.5);
    EXPECT_TRUE(game::storeNamed(*box, "Filler", std::string("anything")));
    EXPECT_EQ(box->text("Filler"), "anything");
}
