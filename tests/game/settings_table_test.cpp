/*
 * Follows a setting from its key name to the value read from the box. Names are first resolved to
 * a declaration and member numbers, then first-run values are tested against their own settings.
 * Finally, stored values of the wrong type or range are read back through the typed readers.
 */
#include "game/settings_table.h"

#include <gtest/gtest.h>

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
        // Both stay 0 for a key outside a family; a family with one index uses outer alone.
        int outer = 0, inner = 0;
    };
    // Cars112 splits into outer 1 and inner 12, Cars41 into 4 and 1. BestLap07 is refused although
    // 7 is a member, so a member has no second spelling with a leading zero.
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
    // A number must be whole and in range to count: TrackID reads 4.0 as 4, but 11.0, 2.5 and true
    // all come back as 1.
    for (const Case& c : {Case{"TrackID", 4.0, 4}, {"TrackID", 11.0, 1}, {"TrackID", 2.5, 1}, {"TrackID", true, 1},
                          {"NoLapsChamp2", 2.0, 15}, {"CurrentCar3", 12.0, 12}, {"CurrentCar3", 13.0, 1},
                          {"Coins", -5.0, 0}, {"Coins", 4250.0, 4250}}) {
        box->store(c.key, c.stored);
        EXPECT_EQ(game::wholeSetting(*box, *game::findSetting(c.key)), c.reads) << c.key;
    }
    EXPECT_FALSE(game::storedWhole(*box, ChampCar)) << "no first-run value and nothing stored";
    box->store("ChampCarType", std::string("q"));
    EXPECT_FALSE(game::storedText(*box, ChampCarType));
    box->store("SoundOn", std::string("yes"));
    // Text is no flag, so the stored "yes" is passed over and the first-run value, true, is read.
    EXPECT_TRUE(game::flagSetting(*box, SoundOn));
}
