// A box edited by hand or damaged row by row: each bad row costs only its own value.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "app/startup.h"
#include "game/stored_settings.h"
#include "temp_dir.h"

namespace {

// Edits the box file through SQLite itself, past the game's own checks on values. The fatal check
// on opening ends only this helper, so the calling test goes on after it.
void runSql(const std::filesystem::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // Freeing null does nothing, so the successful case needs no branch.
    sqlite3_free(error);
    sqlite3_close(db);
}

struct BadRow {
    const char* what;
    const char* key;
    const char* sql;      // run on the saved box of a played game
    const char* logged;   // part of the line start-up prints about it
    // A known key is read through the typed setting functions, an unknown one straight from the
    // box.
    std::optional<engine::BoxValue> reads;  // what the game then reads for the key
};

// For keys the test saves beforehand, the expected value differs from the saved one, so an edit
// that changed nothing cannot pass. UPDATE needs the row to exist, which is why ChampNumbers,
// which the test does not save, uses INSERT OR REPLACE. The endless race numbers come from 50,000
// zero bytes: as hex they are 100,000 zeros, and each pair becomes "7,", giving 100,000
// characters.
const BadRow kBadRows[] = {
    {"boolean holding 2", "SoundOn", "UPDATE entries SET value = 2 WHERE key = 'SoundOn'", "'SoundOn' holds 2",
     engine::BoxValue(true)},
    {"number holding text", "Difficulty", "UPDATE entries SET value = 'hard' WHERE key = 'Difficulty'",
     "'Difficulty' holds \"hard\"", engine::BoxValue(2.0)},
    {"number out of range", "NoOppSingle", "UPDATE entries SET value = 40 WHERE key = 'NoOppSingle'",
     "'NoOppSingle' holds 40", engine::BoxValue(7.0)},
    {"fraction of coins", "Coins", "UPDATE entries SET value = 12.5 WHERE key = 'Coins'",
     "'Coins' holds 12.5, not a whole number", engine::BoxValue(12.0)},
    {"fraction for a whole number", "NoOppSingle", "UPDATE entries SET value = 2.5 WHERE key = 'NoOppSingle'",
     "'NoOppSingle' holds 2.5", engine::BoxValue(7.0)},
    {"negative coins", "Coins", "UPDATE entries SET value = -5 WHERE key = 'Coins'", "'Coins' holds -5",
     engine::BoxValue(0.0)},
    {"coins as text in a number row", "Coins", "UPDATE entries SET value = '5000' WHERE key = 'Coins'",
     "the row of 'Coins' is marked 'number' but holding a text; it reads as 5000", engine::BoxValue(5000.0)},
    {"coins in a text row", "Coins", "UPDATE entries SET type = 'text', value = '5000' WHERE key = 'Coins'",
     "'Coins' holds \"5000\"", engine::BoxValue(0.0)},
    {"name in a number row", "UserName", "UPDATE entries SET type = 'number', value = 'NaN' WHERE key = 'UserName'",
     "the row of 'UserName' is marked 'number' but holding a text", engine::BoxValue(std::string("NaN"))},
    {"race numbers in a number row", "ChampNumbers",
     "INSERT OR REPLACE INTO entries VALUES ('ChampNumbers', 'number', 'NaN')",
     "'ChampNumbers' holds \"NaN\"", engine::BoxValue(std::string())},
    {"endless race numbers", "ChampNumbers",
     "INSERT OR REPLACE INTO entries VALUES ('ChampNumbers', 'text', substr(replace(hex(zeroblob(50000)), '00', '7,'), 1, 100000))",
     "'ChampNumbers' holds \"7,7,7", engine::BoxValue(std::string())},
    {"name turning the writing direction", "UserName",
     "UPDATE entries SET value = char(8238) || 'Ann' WHERE key = 'UserName'", "'UserName' holds", engine::BoxValue(std::string())},
    {"row holding nothing", "TrackID", "UPDATE entries SET value = NULL WHERE key = 'TrackID'",
     "the row of 'TrackID' cannot be read", engine::BoxValue(1.0)},
    {"name with a control character", "UserName", "UPDATE entries SET value = 'Ann' || char(27) WHERE key = 'UserName'",
     "'UserName' holds", engine::BoxValue(std::string())},
    {"unknown key", "Turbo", "INSERT INTO entries VALUES ('Turbo', 'number', 9)", "'Turbo' is no key of this game",
     engine::BoxValue(9.0)},
};

class BadRows : public ::testing::TestWithParam<BadRow> {};

}  // namespace

// Saves a good box, damages one row, opens the box again and then checks three things: what was
// logged, that the other saved values survived, and what the damaged key now reads as.
TEST_P(BadRows, CostOnlyTheirOwnValue) {
    const BadRow& bad = GetParam();
    TempDir dir;
    game::Config config;
    config.dataDir = dir.path();
    const auto path = dir.path() / "scores.db";
    {
        // The block lets go of the box before runSql opens the same file, so the edit works on
        // what was saved.
        auto box = app::openScores(config);
        box->store("Coins", 4250.0);
        box->store("Cars33", true);
        box->store("ChampTrack", 6.0);
        box->store("UserName", std::string("Ann"));
        box->store("TrackID", 4.0);
        box->store("SoundOn", false);
        box->store("Difficulty", 3.0);
        box->store("NoOppSingle", 5.0);
        ASSERT_TRUE(box->save());
    }
    runSql(path, bad.sql);

    ::testing::internal::CaptureStderr();
    // Only this second opening is captured, so the log holds nothing from the first one.
    auto box = app::openScores(config);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(bad.logged), std::string::npos) << log;
    // Counting the line ends catches a row reported twice as well as a complaint about a row that
    // was left alone.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << "one line for the one bad row:\n" << log;
    // A damaged row must not be treated like an unreadable file, which start-up renames.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().string().find(".corrupt-"), std::string::npos) << "nothing is moved aside";

    const std::map<std::string, engine::BoxValue> kept = {
        {"Coins", 4250.0}, {"Cars33", true}, {"ChampTrack", 6.0}, {"UserName", std::string("Ann")},
        {"TrackID", 4.0},  {"SoundOn", false}, {"Difficulty", 3.0}, {"NoOppSingle", 5.0}};
    for (const auto& [key, value] : kept) {
        // Turbo and ChampNumbers are not in this list, so in their cases all eight saved values
        // are compared.
        if (key == bad.key) continue;
        EXPECT_EQ(box->retrieve(key), value) << key;
    }
    if (auto setting = game::findSetting(bad.key)) {
        // The typed functions return different types, so each result is wrapped in a BoxValue to
        // compare with the table. The setting's type picks the function, and whatever is neither
        // boolean nor text is read as a number.
        const auto read = [&]() -> std::optional<engine::BoxValue> {
            switch (setting->setting->type) {
            case game::SettingType::Boolean: return engine::BoxValue(game::flagSetting(*box, *setting));
            case game::SettingType::Text: return engine::BoxValue(game::textSetting(*box, *setting));
            default: return engine::BoxValue(game::numberSetting(*box, *setting));
            }
        }();
        EXPECT_EQ(read, bad.reads);
    } else {
        EXPECT_EQ(box->retrieve(bad.key), bad.reads) << "an unknown key is kept as it is";
    }
}

// Test names may not hold spaces or punctuation, so "number out of range" becomes
// number_out_of_range. The `what` texts must stay different from each other after this
// replacement, as GoogleTest refuses duplicate names.
INSTANTIATE_TEST_SUITE_P(Cases, BadRows, ::testing::ValuesIn(kBadRows), [](const auto& info) {
    std::string name = info.param.what;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});
