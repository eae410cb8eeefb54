/*
 * Puts a typed key-value box, kept in an SQLite file, through normal use, refused writes, damaged
 * files and a killed writer process. Each fixture test works in a folder of its own, and most
 * follow one path: prepare the file, open the box, store and save, then open it again to see what
 * reached the disk. Stored values are visible in the box at once, but reach the file only through
 * save(). Helpers write raw bytes or SQL behind the box's back to make the damage, and
 * moved_aside() finds the files that were set apart because of it.
 */
#include "engine/storage_box.h"
#include "tests/engine/full_disk.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using engine::BoxValue;
using engine::StorageBox;

namespace {

class StorageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter separates the tests of one process, the process id those of processes
        // running side by side, and the random number guards against a folder left by an earlier
        // process with the same id.
        static int counter = 0;
        dir_ = fs::temp_directory_path() /
               ("ct2-box-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + "-" +
                std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
    }
    // Boxes local to a test body are destroyed before this runs, so their files are closed by the
    // time the folder is removed.
    void TearDown() override { fs::remove_all(dir_); }

    fs::path box_path() const { return dir_ / "scores.db"; }

    // Files that a damaged box was moved to (not their -wal/-shm companions).
    std::vector<fs::path> moved_aside() const {
        std::vector<fs::path> found;
        // The iterator gives entries in no particular order, so a caller that expects several
        // files has to sort what it compares.
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            const bool side_file = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
            if (name.starts_with("scores.db.corrupt-") && !side_file) found.push_back(entry.path());
        }
        return found;
    }

    fs::path dir_;
};

// A file that cannot be opened reads as an empty string, so callers that depend on the content
// check for it or fail on a later comparison.
std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const fs::path& path, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // when the function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Opens its own connection, past StorageBox, so it can write rows and tables the box would not.
// sqlite3_open creates a missing file, which is how the cases with a foreign table get theirs.
void run_sql(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // SQLite allocates the message, so it has to be released with sqlite3_free, which accepts null
    // when there was no error.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Adds to a box that already exists instead of replacing it: keys not named in values stay. A
// failed ASSERT_ leaves this function only; the calling test goes on.
void make_box(const fs::path& path, const std::map<std::string, BoxValue>& values) {
    auto box = StorageBox::open(path);
    for (const auto& [key, value] : values) box->store(key, value);
    ASSERT_TRUE(box->save());
}

TEST_F(StorageBoxTest, ValuesKeepTypeAndContentThroughSaveAndReopen) {
    // Picked for values that a careless store would mix up: false and 0.0, an empty text and a
    // missing key, quotes that would break SQL put together from strings. Huge is 2^53, up to
    // which a double holds every whole number exactly.
    const std::map<std::string, BoxValue> samples = {
        {"SoundOn", true},
        {"HasConsent", false},
        {"Coins", 0.0},
        {"BestLap3", 10000.0},
        {"TotalTime1", 47.13},
        {"Negative", -12.5},
        {"Huge", 9007199254740992.0},
        {"Tiny", 1e-300},
        {"UserName", std::string()},
        {"Quoted", std::string(R"(it's "fast", isn't it; DROP TABLE entries;--)")},
        {"ChampNumbers", std::string("7,12,99,3")},
        {"Unicode", std::string("Zoë — 速い 🏁")},
        {"key with 'quotes', commas and spaces", std::string("x")},
    };
    {
        // The inner scope closes this box before the file is opened again, so what is read below
        // comes from the disk and "Unsaved" is lost with the object.
        auto box = StorageBox::open(box_path());
        for (const auto& [key, value] : samples) box->store(key, value);
        box->store("Changes", 5.0);
        ASSERT_TRUE(box->save());
        box->store("Changes", std::string("now a text"));  // a later save may change a key's type
        EXPECT_EQ(box->text("Changes"), "now a text");       // seen before any save
        ASSERT_TRUE(box->save());
        box->store("Unsaved", 1.0);
    }
    auto box = StorageBox::open(box_path());
    auto expected = samples;
    expected["Changes"] = std::string("now a text");
    EXPECT_EQ(box->all(), expected);  // variant equality also compares the type
    EXPECT_FALSE(box->retrieve("Unsaved"));
    EXPECT_FALSE(box->retrieve("NeverStored"));
    EXPECT_EQ(box->number("Coins"), 0.0);
    // The typed getters do not convert: asked for another type than the stored one, they return
    // nothing.
    EXPECT_FALSE(box->number("SoundOn"));
    EXPECT_FALSE(box->boolean("Coins"));
    EXPECT_FALSE(box->text("Coins"));
}

TEST_F(StorageBoxTest, LiteralsAndWholeNumbersStoreWithTheirNaturalType) {
    auto box = StorageBox::open(box_path());
    // In overload resolution a string literal converts to bool ahead of std::string, so a careless
    // set of store() overloads would keep true here instead of the text.
    box->store("Text", "abc");
    box->store("Flag", true);
    box->store("Whole", 3);
    EXPECT_EQ(box->text("Text"), "abc");
    EXPECT_EQ(box->boolean("Flag"), true);
    EXPECT_EQ(box->number("Whole"), 3.0);
}

TEST_F(StorageBoxTest, NonFiniteNumbersAreRefused) {
    auto box = StorageBox::open(box_path());
    // A finite value comes first, to show that the refused NaN leaves it in place; BestLap2 has no
    // earlier value and must stay absent.
    box->store("BestLap1", 52.5);
    ::testing::internal::CaptureStderr();
    box->store("BestLap1", std::numeric_limits<double>::quiet_NaN());
    box->store("BestLap2", std::numeric_limits<double>::infinity());
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(box->number("BestLap1"), 52.5);
    EXPECT_FALSE(box->contains("BestLap2"));
    EXPECT_NE(warnings.find("BestLap1"), std::string::npos);
    EXPECT_NE(warnings.find("BestLap2"), std::string::npos);
}

TEST_F(StorageBoxTest, RefusedSaveKeepsChangesForTheNextSave) {
    auto box = StorageBox::open(box_path());
    box->store("Coins", 250.0);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(box_path().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, so the box's save meets a file that
    // another connection is writing to.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(box->save());
    EXPECT_NE(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(box->has_unsaved_changes());

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(box->save());
    EXPECT_FALSE(box->has_unsaved_changes());
    // Closes the box so that the value is read back from the file and not from this object.
    box.reset();
    EXPECT_EQ(StorageBox::open(box_path())->number("Coins"), 250.0);
}

TEST_F(StorageBoxTest, OpenThrowsOnlyWhenTheFileCanBeNeitherReadNorWritten) {
    // A folder stands where the file should be, so there is nothing to read and no place to write.
    fs::create_directories(box_path());
    ::testing::internal::CaptureStderr();
    EXPECT_THROW(StorageBox::open(box_path()), std::runtime_error);
    ::testing::internal::GetCapturedStderr();
}

TEST_F(StorageBoxTest, MissingFolderGivesABoxInMemoryThatSavesOnceTheFolderExists) {
    const fs::path path = dir_ / "later" / "scores.db";
    ::testing::internal::CaptureStderr();
    // Opening succeeds although no file can be made; the trouble shows as a refused save, while
    // the stored value stays readable.
    auto box = StorageBox::open(path);
    box->store("Coins", 70.0);
    EXPECT_FALSE(box->save());
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(box->writable());
    // ASSERT and not EXPECT, because the next line dereferences the optional.
    ASSERT_TRUE(box->lastRefusal());
    EXPECT_EQ(box->lastRefusal()->trouble, engine::WriteTrouble::ReadOnly);
    EXPECT_EQ(box->number("Coins"), 70.0);

    fs::create_directories(path.parent_path());
    // The same object recovers: save() makes the file once the folder is there, without the box
    // being opened again, and clears the last refusal.
    EXPECT_TRUE(box->save());
    EXPECT_TRUE(box->writable());
    EXPECT_FALSE(box->lastRefusal());
    box.reset();
    EXPECT_EQ(StorageBox::open(path)->number("Coins"), 70.0);
}

// A bad row costs only itself: the rest of the box is read and nothing is moved aside.
struct BadRow {
    const char* name;
    const char* sql;
    std::optional<BoxValue> reads;  // what the bad key reads as; nothing when it cannot be read
};

// Each statement spoils the row "Flag", which was saved as a boolean. Where the type column does
// not fit the value, the value is read as what it holds, so 2 comes back as the number 2.0; NULL
// and a blob have no such reading.
const BadRow kBadRows[] = {
    {"boolean row holding 2", "UPDATE entries SET value = 2 WHERE key = 'Flag';", BoxValue(2.0)},
    {"number row holding text", "UPDATE entries SET value = 'lots' WHERE key = 'Flag';", BoxValue(std::string("lots"))},
    {"row with unknown type", "UPDATE entries SET type = 'colour', value = 'red' WHERE key = 'Flag';",
     BoxValue(std::string("red"))},
    {"row holding nothing", "UPDATE entries SET value = NULL WHERE key = 'Flag';", std::nullopt},
    {"row holding a blob", "UPDATE entries SET value = x'00ff' WHERE key = 'Flag';", std::nullopt},
};

class BadRowTest : public StorageBoxTest, public ::testing::WithParamInterface<BadRow> {};

TEST_P(BadRowTest, KeepsEveryOtherKey) {
    make_box(box_path(), {{"Coins", 4250.0}, {"Flag", true}, {"UserName", std::string("Ann")}});
    run_sql(box_path(), GetParam().sql);

    auto box = StorageBox::open(box_path());
    EXPECT_TRUE(moved_aside().empty());
    EXPECT_EQ(box->number("Coins"), 4250.0);
    EXPECT_EQ(box->text("UserName"), "Ann");
    EXPECT_EQ(box->retrieve("Flag"), GetParam().reads);
    // A key is listed as unreadable exactly when nothing could be read for it. A row read with
    // another type than it was saved with is not listed.
    EXPECT_EQ(box->unreadableRows().contains("Flag"), !GetParam().reads.has_value());

    // Storing the key again must repair the row, for the unreadable cases too.
    box->store("Flag", false);
    ASSERT_TRUE(box->save());
    box.reset();
    auto reopened = StorageBox::open(box_path());
    EXPECT_EQ(reopened->boolean("Flag"), false);
    EXPECT_TRUE(reopened->unreadableRows().empty());
}

// GoogleTest accepts only letters, digits and underscores in the names of cases, so "row holding a
// blob" becomes "row_holding_a_blob". The names must stay distinct after this.
INSTANTIATE_TEST_SUITE_P(Cases, BadRowTest, ::testing::ValuesIn(kBadRows), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

// The disk fills up between saves: each refused save says so and keeps its changes, and the first
// save after space returns writes them all.
TEST_F(StorageBoxTest, FullDiskRefusesSavesUntilSpaceReturns) {
    // Declared before the boxes, so it outlives them and is still there when they close.
    FullDiskShim disk;
    auto box = StorageBox::open(box_path());
    box->store("Coins", 100.0);
    ASSERT_TRUE(box->save());

    disk.full = true;
    box->store("Coins", 4350.0);
    box->store("BestLap3", 21.5);
    ::testing::internal::CaptureStderr();
    // Saved twice, to show that a second refusal does not drop the changes either.
    EXPECT_FALSE(box->save());
    EXPECT_FALSE(box->save());
    ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(box->lastRefusal());
    EXPECT_EQ(box->lastRefusal()->trouble, engine::WriteTrouble::DiskFull);
    EXPECT_EQ(box->number("Coins"), 4350.0);
    // A second box on the same file sees the last finished save, 100, and nothing of the two
    // refused ones.
    EXPECT_EQ(StorageBox::open(box_path())->number("Coins"), 100.0);

    disk.full = false;
    EXPECT_TRUE(box->save());
    EXPECT_FALSE(box->has_unsaved_changes());
    box.reset();
    auto reopened = StorageBox::open(box_path());
    EXPECT_EQ(reopened->number("Coins"), 4350.0);
    EXPECT_EQ(reopened->number("BestLap3"), 21.5);
}

// The same on real disks, where this test may mount them: a full tmpfs and a read-only one.
TEST_F(StorageBoxTest, RealFullAndReadOnlyDisksOpenTheBoxReadOnly) {
    SmallMount disk(dir_ / "small");
    // GTEST_SKIP returns from the test, so nothing below runs without the mount.
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
    const fs::path path = disk.path() / "scores.db";
    make_box(path, {{"Coins", 900.0}});

    // Both rounds use one box file: the disk is spoiled, the box opened and refused a save, the
    // disk restored, and the same box object saves then.
    for (const char* how : {"full", "read-only"}) {
        SCOPED_TRACE(how);
        const bool full = std::string(how) == "full";
        if (full) disk.fill();
        else ASSERT_TRUE(disk.makeReadOnly());
        ::testing::internal::CaptureStderr();
        auto box = StorageBox::open(path);
        EXPECT_EQ(box->number("Coins"), 900.0);
        box->store("Coins", 1900.0);
        // 64 KiB of text makes the save need new room on the disk; a changed number alone might
        // fit into space the file already has.
        box->store("Filler", std::string(64 * 1024, 'f'));
        EXPECT_FALSE(box->save());
        ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(box->lastRefusal());
        EXPECT_EQ(box->lastRefusal()->trouble, full ? engine::WriteTrouble::DiskFull : engine::WriteTrouble::ReadOnly)
            << box->lastRefusal()->detail;

        if (full) disk.freeSpace();
        else ASSERT_TRUE(disk.makeWritable());
        EXPECT_TRUE(box->save());
        box.reset();
        EXPECT_EQ(StorageBox::open(path)->number("Coins"), 1900.0);
        // Puts the 900 back that the next round expects to read. The filler stays in the file.
        make_box(path, {{"Coins", 900.0}});
    }
}

// Kill test: a writer process saves generation after generation of kKeys keys and is killed at a
// random moment; the box on disk must always hold one complete generation.
constexpr int kKeys = 64;

std::string key_name(int index) { return "Gen" + std::to_string(index); }

// Long values make one save span several database pages.
std::string generation_text(long generation) {
    // With 400 characters of padding, 64 values come to about 26 KB in one save.
    return "generation " + std::to_string(generation) + " " + std::string(400, '#');
}

// Takes the generation from key 0 and requires all 64 keys to hold exactly the text of that
// generation. An empty box and a mixture of two generations both give nothing, so the caller has
// to know which of them is possible.
std::optional<long> consistent_generation(const StorageBox& box) {
    const std::optional<std::string> first = box.text(key_name(0));
    if (!first) return std::nullopt;
    // Skips the 11 characters of "generation "; stol then stops at the space before the padding,
    // so "12 ###" gives 12.
    const long generation = std::stol(first->substr(std::string("generation ").size()));
    for (int i = 0; i < kKeys; ++i) {
        if (box.text(key_name(i)) != generation_text(generation)) return std::nullopt;
    }
    return generation;
}

// Runs in the forked child and must not return, or the child would go on as a second copy of the
// test program. It leaves by _exit, which skips the exit handlers and the flushing of buffers
// inherited from the parent: 3 for a refused save, 2 for an exception.
[[noreturn]] void run_writer(const fs::path& path, int ready_fd) {
    try {
        auto box = StorageBox::open(path);
        // Goes on from the generation the killed writer before it left, or from 0 in a new box, so
        // the numbers rise from round to round.
        long generation = consistent_generation(*box).value_or(0);
        bool told = false;
        for (;;) {
            ++generation;
            for (int i = 0; i < kKeys; ++i) box->store(key_name(i), generation_text(generation));
            if (!box->save()) _exit(3);
            // The byte goes out after the first finished save and not again: the parent closes its
            // end once it has read it, and a further write would raise SIGPIPE.
            if (!told) told = write(ready_fd, "s", 1) == 1;
        }
    } catch (...) {
        _exit(2);
    }
}

TEST_F(StorageBoxTest, KilledWriterLeavesOneCompleteGeneration) {
    // The fixed seed repeats the delays, but where in a save the kill lands still depends on how
    // the processes are scheduled.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delay_us(300, 20000);
    long last_seen = 0;
    for (int round = 0; round < 50; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            close(ready[0]);
            run_writer(box_path(), ready[1]);
        }
        // The parent has to close its copy of the write end. Otherwise read() would wait forever
        // if the writer died before writing, since end of file comes only when no write end is
        // open.
        close(ready[1]);
        char signal_byte = 0;
        // One byte means a save has finished; 0 means that the writer ended without one.
        const bool saved_once = read(ready[0], &signal_byte, 1) == 1;
        close(ready[0]);
        if (saved_once) std::this_thread::sleep_for(std::chrono::microseconds(delay_us(rng)));
        kill(writer, SIGKILL);
        int status = 0;
        // Collected before the assertions below, which may leave the test, so that no child
        // process stays behind.
        waitpid(writer, &status, 0);
        ASSERT_TRUE(saved_once) << "the writer failed before its first save, round " << round;
        // A writer that ended through _exit was not killed, and its round would prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, round " << round;

        auto box = StorageBox::open(box_path());
        const std::optional<long> generation = consistent_generation(*box);
        ASSERT_TRUE(generation) << "torn box after round " << round;
        // The writer reported a finished save before it was killed, so that save must have survived.
        EXPECT_GT(*generation, last_seen) << "round " << round;
        // The next writer starts from this number and saves at least one more. After generation
        // 41, the round that follows has to show 42 or later.
        last_seen = *generation;
    }
    EXPECT_TRUE(moved_aside().empty());
}

struct DamagedFile {
    const char* name;
    void (*make)(const fs::path& path);
};

// Every entry has to leave a file that open() cannot use as a box. They range from bytes that are
// no database at all to a sound SQLite file with somebody else's table.
const DamagedFile kDamagedFiles[] = {
    {"random bytes",
     [](const fs::path& path) {
         // The fixed seed gives the same 8192 bytes in every run.
         std::mt19937 rng(7);
         std::string bytes(8192, '\0');
         for (char& c : bytes) c = static_cast<char>(rng());
         write_bytes(path, bytes);
     }},
    {"truncated box",
     [](const fs::path& path) {
         std::map<std::string, BoxValue> values;
         // 200 texts of 300 characters are about 60 KB, so cutting the file in half keeps its
         // start but takes away pages that the start refers to.
         for (int i = 0; i < 200; ++i) values["Key" + std::to_string(i)] = std::string(300, 'a' + i % 26);
         make_box(path, values);
         fs::resize_file(path, fs::file_size(path) / 2);
     }},
    {"foreign database",
     [](const fs::path& path) {
         run_sql(path, "CREATE TABLE racers (name TEXT, laps INTEGER); INSERT INTO racers VALUES ('A', 3);");
     }},
    {"table with other columns",
     [](const fs::path& path) { run_sql(path, "CREATE TABLE entries (key TEXT PRIMARY KEY, value);"); }},
    {"header with an unknown schema format",  // found by fuzz_storage_box
     [](const fs::path& path) {
         // Were the corpus file not found, this would write an empty file, which counts as a new
         // box, and the case would fail because nothing was moved aside.
         write_bytes(path, read_bytes(fs::path(CT2_SOURCE_DIR) / "fuzz/corpus/fuzz_storage_box/unknown-schema-format"));
     }},
    {"pages whose check runs out of memory",  // found by fuzz_storage_box
     [](const fs::path& path) {
         write_bytes(path, read_bytes(fs::path(CT2_SOURCE_DIR) / "fuzz/corpus/fuzz_storage_box/out-of-memory-check"));
     }},
};

class DamagedBoxTest : public StorageBoxTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedBoxTest, IsMovedAsideAndReplacedByAnEmptyBox) {
    GetParam().make(box_path());
    // Read before the box is opened, to compare with the file that was moved.
    const std::string original = read_bytes(box_path());

    ::testing::internal::CaptureStderr();
    auto box = StorageBox::open(box_path());
    const std::string message = ::testing::internal::GetCapturedStderr();

    const std::vector<fs::path> aside = moved_aside();
    ASSERT_EQ(aside.size(), 1u);
    // What follows the prefix must be 15 characters: 8 digits, a dash at index 8 and 6 digits,
    // hence the count of 14.
    const std::string stamp = aside[0].filename().string().substr(std::string("scores.db.corrupt-").size());
    EXPECT_TRUE(stamp.size() == 15 && stamp[8] == '-' &&
                std::count_if(stamp.begin(), stamp.end(), [](unsigned char c) { return std::isdigit(c); }) == 14)
        << "not a yyyymmdd-hhmmss stamp: " << stamp;
    EXPECT_TRUE(read_bytes(aside[0]) == original) << "the moved file lost its original bytes";
    EXPECT_NE(message.find(box_path().string()), std::string::npos) << message;
    EXPECT_NE(message.find(aside[0].string()), std::string::npos) << message;
    // One line break means that the whole event is told in a single line, naming both the old
    // place and the new.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;

    EXPECT_TRUE(box->all().empty());
    box->store("Coins", 5.0);
    ASSERT_TRUE(box->save());
    box.reset();
    EXPECT_EQ(StorageBox::open(box_path())->number("Coins"), 5.0);
    // Still one file: the box that took the damaged one's place is itself accepted when opened
    // again.
    EXPECT_EQ(moved_aside().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedBoxTest, ::testing::ValuesIn(kDamagedFiles),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

// A database whose last writer died leaves its newest data in the -wal file; that file belongs to
// it and must neither be folded into it nor be left behind for the new box.
TEST_F(StorageBoxTest, SideFilesTravelWithTheDamagedFile) {
    sqlite3* foreign = nullptr;
    ASSERT_EQ(sqlite3_open(box_path().c_str(), &foreign), SQLITE_OK);
    // Closing the last connection normally copies the WAL into the database and deletes it. With
    // this setting it stays, as after a writer that died.
    sqlite3_db_config(foreign, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(foreign, "PRAGMA journal_mode=WAL; CREATE TABLE laps (t REAL); INSERT INTO laps VALUES (1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(foreign);
    const std::string main_bytes = read_bytes(box_path());
    const std::string wal_bytes = read_bytes(box_path().string() + "-wal");
    // Checks the preparation: without a filled WAL the comparison below would show nothing.
    ASSERT_FALSE(wal_bytes.empty());

    ::testing::internal::CaptureStderr();
    auto box = StorageBox::open(box_path());
    ::testing::internal::GetCapturedStderr();

    const std::vector<fs::path> aside = moved_aside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(read_bytes(aside[0]) == main_bytes) << "the database file changed on its way aside";
    // The companion takes the new name of its database plus "-wal", the name under which SQLite
    // looks for it.
    EXPECT_TRUE(read_bytes(aside[0].string() + "-wal") == wal_bytes) << "its WAL did not travel with it unchanged";
    EXPECT_TRUE(box->all().empty());
}

TEST_F(StorageBoxTest, EveryDamagedFileGetsItsOwnPlaceAside) {
    write_bytes(box_path(), "first damaged file, not a database at all");
    ::testing::internal::CaptureStderr();
    // reset() closes the new empty box, whose file is then overwritten with the second damage.
    // Both openings may fall within the same second and so get the same stamp, yet the second file
    // must not replace the first.
    StorageBox::open(box_path()).reset();
    write_bytes(box_path(), "second damaged file, also not a database");
    StorageBox::open(box_path()).reset();
    ::testing::internal::GetCapturedStderr();

    std::vector<std::string> contents;
    for (const fs::path& aside : moved_aside()) contents.push_back(read_bytes(aside));
    // Sorted because the order in which the folder lists the two files is not fixed.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first damaged file, not a database at all",
                                                  "second damaged file, also not a database"}));
}

TEST_F(StorageBoxTest, ZeroLengthFileIsANewBox) {
    // SQLite takes a file of zero bytes for an empty database, so this is a fresh start and not
    // damage, and nothing may be moved aside.
    write_bytes(box_path(), "");
    {
        auto box = StorageBox::open(box_path());
        EXPECT_TRUE(box->all().empty());
        box->store("SoundOn", true);
        ASSERT_TRUE(box->save());
    }
    EXPECT_TRUE(moved_aside().empty());
    EXPECT_EQ(StorageBox::open(box_path())->boolean("SoundOn"), true);
}

}  // namespace
