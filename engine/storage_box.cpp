#include "engine/storage_box.h"

#include "engine/platform.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <ctime>
#include <iostream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace engine {
namespace fs = std::filesystem;

namespace {

// The value column has no declared type, so SQLite keeps each value in the kind it was bound as:
// the text "12" stays text. read_box compares the column names and their order with this table, so
// the two must change together.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)";
// excluded is the row that could not be inserted because its key exists; its type and value
// replace the old ones together.
constexpr const char* kUpsert =
    "INSERT INTO entries (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr int kBusyTimeoutMs = 500;
// SQLite keeps these beside the database; they are part of it and travel with it.
const std::vector<std::string> kSideFileSuffixes = {"-wal", "-shm", "-journal"};

// Carries the result code and errno from the moment of failure, because the connection that knew
// them may be closed before the exception is handled.
struct SqliteFailure : std::runtime_error {
    SqliteFailure(int code, int system_errno, const std::string& what)
        : std::runtime_error(what), code(code), system_errno(system_errno) {}
    int code;
    int system_errno;  // the operating system's errno behind it, 0 when none
};

// A damaged file that could not be moved out of the way.
struct AsideFailure : std::runtime_error {
    AsideFailure(int system_errno, const std::string& what) : std::runtime_error(what), system_errno(system_errno) {}
    int system_errno;
};

// sqlite3_close_v2 puts off the real close while statements are still open, so unwinding may
// destroy a connection and its statements in either order.
struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

bool is_corruption(int code) {
    // The low byte of an extended result code is its primary code: SQLITE_CORRUPT_INDEX, 779,
    // gives 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Reads the message and errno from the connection, so it must be called before anything else is
// done with db.
[[noreturn]] void fail(sqlite3* db, int code, const std::string& doing) {
    throw SqliteFailure(code, sqlite3_system_errno(db), doing + ": " + sqlite3_errmsg(db));
}

// Sorts a failure by SQLite's code and the system's errno together, since either may be the one
// that tells: a general I/O error with ENOSPC still counts as a full disk. The disk-full test
// comes first and wins when both would match.
WriteRefusal refusal_of(int code, int system_errno, const std::string& detail) {
    const int primary = code & 0xff;
    if (primary == SQLITE_FULL || system_errno == ENOSPC || system_errno == EDQUOT)
        return {WriteTrouble::DiskFull, detail};
    if (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ||
        system_errno == EROFS || system_errno == EACCES || system_errno == EPERM)
        return {WriteTrouble::ReadOnly, detail};
    return {WriteTrouble::Other, detail};
}

Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK) fail(db, rc, sql);
    return statement;
}

// True while a row is available.
bool step(sqlite3* db, sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(db, rc, sqlite3_sql(statement));
}

void execute(sqlite3* db, const char* sql) {
    const Statement statement = prepare(db, sql);
    while (step(db, statement.get())) {
    }
}

std::string column_text(sqlite3_stmt* statement, int column) {
    // The text is fetched before its length, so that sqlite3_column_bytes counts the UTF-8 form.
    // Using that length keeps zero bytes inside the text; a NULL column becomes an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

const char* type_name(const BoxValue& value) {
    // Indexed by the variant's position, so the order must match BoxValue's alternatives. These
    // words are stored in the file and compared in decode, so changing one changes how existing
    // boxes are read.
    static constexpr const char* kNames[] = {"boolean", "number", "text"};
    return kNames[value.index()];
}

const char* kind_name(int kind) {
    switch (kind) {
    case SQLITE_INTEGER: return "a whole number";
    case SQLITE_FLOAT: return "a number";
    case SQLITE_TEXT: return "a text";
    case SQLITE_BLOB: return "bytes";
    }
    return "nothing";
}

// The stored value of one row, or nothing when its type is unknown or its value of another kind.
std::optional<BoxValue> decode(const std::string& type, sqlite3_stmt* row, int column) {
    const int kind = sqlite3_column_type(row, column);
    if (type == "boolean" && kind == SQLITE_INTEGER) {
        const sqlite3_int64 flag = sqlite3_column_int64(row, column);
        if (flag == 0 || flag == 1) return BoxValue(flag == 1);
    } else if (type == "number" && (kind == SQLITE_FLOAT || kind == SQLITE_INTEGER)) {
        const double number = sqlite3_column_double(row, column);
        if (std::isfinite(number)) return BoxValue(number);
    } else if (type == "text" && kind == SQLITE_TEXT) {
        return BoxValue(column_text(row, column));
    } else if (type == "number" && kind == SQLITE_TEXT) {
        // A number that ended up as its text is still that number.
        const std::string text = column_text(row, column);
        double number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error == std::errc() && end == text.data() + text.size() && std::isfinite(number)) return BoxValue(number);
    }
    // A row whose value is not of its stated type keeps what it actually holds; whoever reads the
    // key decides whether that value is any good.
    if (kind == SQLITE_INTEGER || kind == SQLITE_FLOAT) {
        const double number = sqlite3_column_double(row, column);
        if (std::isfinite(number)) return BoxValue(number);
    } else if (kind == SQLITE_TEXT) {
        return BoxValue(column_text(row, column));
    }
    return std::nullopt;
}

Db connect(const std::string& name, int flags) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    // SQLite usually hands out a connection even when opening fails, and it must be closed as
    // well, so it is owned before the result is checked. It is null only when there was no memory
    // for it.
    Db db(raw);
    if (rc != SQLITE_OK) {
        throw SqliteFailure(rc, raw ? sqlite3_system_errno(raw) : 0,
                            "cannot open storage box '" + name + "': " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
    }
    // Waits this long for another connection's lock before a call fails with SQLITE_BUSY.
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    // Until the file is known to be a box, closing it must not fold a leftover WAL into it.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return db;
}

// The box holds the account's token: it and the files SQLite keeps beside it (which take the
// box's own rights when made) are for their owner's eyes only, older boxes made wider included.
void keep_private(const fs::path& path) {
    const int made = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (made >= 0) ::close(made);
    for (const std::string& suffix : {std::string(), std::string("-wal"), std::string("-shm")}) {
        const int fd = ::open((path.string() + suffix).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat about {};
        if (::fstat(fd, &about) == 0 && S_ISREG(about.st_mode) && (about.st_mode & 077) != 0)
            ::fchmod(fd, about.st_mode & 0700);
        ::close(fd);
    }
}

Db connect_for_writing(const fs::path& path) {
    keep_private(path);
    return connect(path.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

// The first of the box's files that is a symbolic link; SQLite would refuse to open it, and the
// game neither follows it nor moves it.
std::optional<fs::path> linked_file(const fs::path& path) {
    std::error_code ignored;
    if (fs::is_symlink(fs::symlink_status(path, ignored))) return path;
    for (const std::string& suffix : kSideFileSuffixes) {
        const fs::path side = path.string() + suffix;
        if (fs::is_symlink(fs::symlink_status(side, ignored))) return side;
    }
    return std::nullopt;
}

using Contents = StorageBox::Contents;
// Either the box's contents or why the file is not a box.
using Reading = std::variant<Contents, std::string>;

// A bad row costs only itself: it is left out and noted, and the rest of the box is read.
Reading read_rows(sqlite3* db) {
    const Statement rows = prepare(db, "SELECT key, type, value FROM entries");
    Contents contents;
    int row_number = 0;
    while (step(db, rows.get())) {
        ++row_number;
        if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT) {
            contents.unreadable["(row " + std::to_string(row_number) + ")"] = "its key is not text";
            continue;
        }
        std::string key = column_text(rows.get(), 0);
        const std::string type = column_text(rows.get(), 1);
        std::optional<BoxValue> value = decode(type, rows.get(), 2);
        if (!value) {
            contents.unreadable[key] = "type '" + type + "' with no usable value";
            continue;
        }
        const int kind = sqlite3_column_type(rows.get(), 2);
        if (type != type_name(*value) || (type == "number" && kind == SQLITE_TEXT))
            contents.mistyped[key] = "marked '" + type + "' but holding " + kind_name(kind);
        if (!contents.values.emplace(std::move(key), std::move(*value)).second) return std::string("a key appears twice");
    }
    return contents;
}

// Checks that the file is sound SQLite holding a box (or nothing at all) and reads it.
Reading read_box(sqlite3* db) {
    try {
        const Statement check = prepare(db, "PRAGMA quick_check");
        if (!step(db, check.get())) return std::string("integrity check gave no answer");
        const std::string verdict = column_text(check.get(), 0);
        if (verdict != "ok") return "integrity check failed: " + verdict;

        const Statement columns = prepare(db, "PRAGMA table_info(entries)");
        std::vector<std::string> names;
        bool key_is_primary = false;
        while (step(db, columns.get())) {
            names.push_back(column_text(columns.get(), 1));
            if (names.back() == "key") key_is_primary = sqlite3_column_int(columns.get(), 5) == 1;
        }
        if (names.empty()) {
            const Statement objects = prepare(db, "SELECT count(*) FROM sqlite_schema");
            step(db, objects.get());
            if (sqlite3_column_int(objects.get(), 0) == 0) return Contents{};
            return std::string("it is an SQLite database of some other kind");
        }
        if (names != std::vector<std::string>{"key", "type", "value"} || !key_is_primary) {
            return std::string("its table has unexpected columns");
        }
        return read_rows(db);
    } catch (const SqliteFailure& failure) {
        // The statements are fixed and sound, so a plain error comes from what the file holds,
        // such as a header of a format SQLite does not know ("unsupported file format"). A box
        // holds a few kilobytes, so running out of memory on one means that its pages claim sizes
        // no box has.
        const int primary = failure.code & 0xff;
        if (is_corruption(failure.code) || primary == SQLITE_ERROR || primary == SQLITE_NOMEM)
            return std::string(failure.what());
        throw;
    }
}

// Checks the side files' names too, because a rename would replace what is there. symlink_status
// does not follow links, so even a dangling link counts as taken.
bool name_taken(const std::string& candidate) {
    std::error_code ignored;
    if (fs::exists(fs::symlink_status(candidate, ignored))) return true;
    for (const std::string& suffix : kSideFileSuffixes) {
        if (fs::exists(fs::symlink_status(candidate + suffix, ignored))) return true;
    }
    return false;
}

fs::path aside_name(const fs::path& path) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = path.string() + ".corrupt-" + stamp;
    std::string candidate = base;
    // A name already used within the same second gets "-2", then "-3" and so on.
    for (int counter = 2; name_taken(candidate); ++counter) candidate = base + "-" + std::to_string(counter);
    return candidate;
}

// Moves the file and its side files aside, never deleting anything; returns the new path.
fs::path move_aside(const fs::path& path) {
    const fs::path aside = aside_name(path);
    try {
        fs::rename(path, aside);
        for (const std::string& suffix : kSideFileSuffixes) {
            // The side files take the new name with their own suffix, so SQLite still finds the
            // log beside the moved database and its last commits are not lost.
            const fs::path side = path.string() + suffix;
            std::error_code ignored;
            if (fs::exists(fs::symlink_status(side, ignored))) fs::rename(side, aside.string() + suffix);
        }
    } catch (const fs::filesystem_error& error) {
        throw AsideFailure(error.code().value(),
                           "cannot move the damaged storage box '" + path.string() + "' aside: " + error.what());
    }
    return aside;
}

// Keeps a message on one line of stderr, since an integrity verdict may span several.
std::string one_line(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

// Makes the connection ready to write the box: durable commits and the table in place.
void prepare_for_writing(sqlite3* db) {
    // By now the file is accepted as a box, so closing may fold the log into it again, which
    // connect had switched off.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    execute(db, "PRAGMA journal_mode=WAL");
    // In WAL mode, FULL syncs the log at each commit, so a finished save survives a power cut.
    execute(db, "PRAGMA synchronous=FULL");
    execute(db, kCreateTable);
}

// Reads the box and leaves `db` ready to write it; a file that is not a box is moved aside first.
Contents open_for_writing(const fs::path& path, Db& db, Statement& upsert) {
    db = connect_for_writing(path);
    Reading reading = read_box(db.get());
    if (const std::string* why = std::get_if<std::string>(&reading)) {
        const std::string reason = one_line(*why);
        // The connection must be closed before its file is renamed, and the new one is then opened
        // on the freed name.
        db.reset();
        const fs::path aside = move_aside(path);
        std::cerr << "storage box: '" << path.string() << "' is not a valid box (" << reason << "); moved it to '"
                  << aside.string() << "' and started an empty box\n";
        db = connect_for_writing(path);
        reading = Contents{};
    }
    prepare_for_writing(db.get());
    // Preparing fails when the table does not exist, so this has to follow prepare_for_writing.
    upsert = prepare(db.get(), kUpsert);
    return std::get<Contents>(std::move(reading));
}

// A file name as an SQLite URI path: only the characters that end or escape a path need encoding.
std::string uri_path(const fs::path& path) {
    std::string out;
    for (char c : fs::absolute(path).string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            // Writes the byte as two hex digits, high half first: '?' is 0x3F and becomes "%3F".
            out += '%';
            out += kHex[static_cast<unsigned char>(c) >> 4];
            out += kHex[c & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

// A log that is not empty may hold commits the main file lacks. If its size cannot be read,
// file_size returns the largest value, so the log counts as pending.
bool has_pending_log(const fs::path& path) {
    std::error_code ignored;
    const fs::path wal = path.string() + "-wal";
    return fs::exists(wal, ignored) && fs::file_size(wal, ignored) > 0;
}

// Reads the box without writing anything. SQLite needs to write beside a database even to read
// it; when it cannot, a file with no pending log is read as it stands on disk.
Contents read_without_writing(const fs::path& path) {
    std::error_code missing;
    if (!fs::exists(fs::symlink_status(path, missing))) return {};
    Reading reading;
    try {
        Db db = connect(path.string(), SQLITE_OPEN_READONLY);
        reading = read_box(db.get());
    } catch (const SqliteFailure& failure) {
        // The immutable read below ignores the log, so with one pending it would return old data
        // as if it were current; failing is preferred.
        if (has_pending_log(path)) {
            throw std::runtime_error("cannot read the storage box '" + path.string() + "': " + failure.what());
        }
        try {
            // immutable=1 tells SQLite that the file does not change, so it takes no locks and
            // needs no side files, which makes a read-only folder enough.
            Db db = connect("file:" + uri_path(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
            reading = read_box(db.get());
        } catch (const SqliteFailure& again) {
            throw std::runtime_error("cannot read the storage box '" + path.string() + "': " + again.what());
        }
    }
    if (const std::string* why = std::get_if<std::string>(&reading)) {
        std::cerr << "storage box: '" << path.string() << "' is not a valid box (" << one_line(*why)
                  << "); it is moved aside as soon as its folder can be written\n";
        return {};
    }
    return std::get<Contents>(std::move(reading));
}

// The box with its log as the next start would find them, read from a private copy in the
// temporary folder: the box's own folder may take no write, and the index beside the log may be
// out of step with it after a failed write. Nothing when the box cannot be read that way.
std::optional<Contents> read_as_the_next_start_would(const fs::path& path) {
    std::string folder = (fs::temp_directory_path() / "ct2-box-XXXXXX").string();
    if (!::mkdtemp(folder.data())) return std::nullopt;
    std::optional<Contents> contents;
    try {
        const fs::path copy = fs::path(folder) / "box.db";
        fs::copy_file(path, copy);
        std::error_code noLog;
        if (fs::exists(path.string() + "-wal", noLog)) fs::copy_file(path.string() + "-wal", copy.string() + "-wal");
        Db db = connect_for_writing(copy);
        Reading reading = read_box(db.get());
        if (Contents* read = std::get_if<Contents>(&reading)) contents = std::move(*read);
    } catch (const std::exception&) {
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return contents;
}

}  // namespace

std::unique_ptr<StorageBox> StorageBox::open(const fs::path& path) {
    auto box = std::unique_ptr<StorageBox>(new StorageBox(path));
    if (const std::optional<fs::path> link = linked_file(path)) {
        box->refusal_ = WriteRefusal{WriteTrouble::Other, "'" + link->string() + "' is a symbolic link"};
        box->toldRefusal_ = box->refusal_->detail;
        std::cerr << "storage box: '" << link->string()
                  << "' is a symbolic link; the game neither reads nor writes through it and leaves it alone, and "
                     "keeps its changes in memory\n";
        return box;
    }
    Db db;
    Statement upsert;
    try {
        Contents contents = open_for_writing(path, db, upsert);
        box->values_ = std::move(contents.values);
        box->unreadable_ = std::move(contents.unreadable);
        box->mistyped_ = std::move(contents.mistyped);
        box->db_ = db.release();
        box->upsert_ = upsert.release();
        return box;
    } catch (const SqliteFailure& failure) {
        if (is_corruption(failure.code)) throw;
        box->refusal_ = refusal_of(failure.code, failure.system_errno, one_line(failure.what()));
    } catch (const AsideFailure& failure) {
        box->refusal_ = refusal_of(SQLITE_CANTOPEN, failure.system_errno, one_line(failure.what()));
    }
    upsert.reset();
    db.reset();
    Contents contents = read_without_writing(path);
    box->values_ = std::move(contents.values);
    box->unreadable_ = std::move(contents.unreadable);
    box->mistyped_ = std::move(contents.mistyped);
    box->toldRefusal_ = box->refusal_->detail;
    std::cerr << "storage box: '" << path.string() << "' cannot be written (" << box->refusal_->detail
              << "); the game keeps its changes in memory and saves them once it can\n";
    return box;
}

StorageBox::~StorageBox() {
    // Both calls accept null, which is what a box that cannot be written holds. Nothing is saved
    // here, so changes still dirty go with the box.
    sqlite3_finalize(upsert_);
    sqlite3_close_v2(db_);
}

// Once the disk takes the box again, the whole box is written: the file may have been missing,
// damaged or moved aside meanwhile.
bool StorageBox::reopen_for_writing() {
    if (const std::optional<fs::path> link = linked_file(path_)) {
        refusal_ = WriteRefusal{WriteTrouble::Other, "'" + link->string() + "' is a symbolic link"};
        return false;
    }
    Db db;
    Statement upsert;
    try {
        open_for_writing(path_, db, upsert);
    } catch (const SqliteFailure& failure) {
        refusal_ = refusal_of(failure.code, failure.system_errno, one_line(failure.what()));
        return false;
    } catch (const AsideFailure& failure) {
        refusal_ = refusal_of(SQLITE_CANTOPEN, failure.system_errno, one_line(failure.what()));
        return false;
    }
    db_ = db.release();
    upsert_ = upsert.release();
    for (const auto& [key, value] : values_) dirty_.insert(key);
    return true;
}

// A commit whose log reached the file but could not be made durable is there for whoever reads
// the box next, although SQLite reports it failed. The connection is closed leaving the log as it
// is, and the box read afresh as the next start would read it.
bool StorageBox::commit_is_on_disk() {
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    // The box is reopened for writing by the next save.
    std::optional<Contents> onDisk = read_as_the_next_start_would(path_);
    if (!onDisk) {
        // Nothing tells what the file holds: the next save that can write rewrites the whole box.
        std::cerr << "storage box: cannot read '" << path_.string() << "' back after a failed save\n";
        return false;
    }
    for (const std::string& key : dirty_) {
        const auto found = onDisk->values.find(key);
        if (found == onDisk->values.end() || found->second != values_.at(key)) return false;
    }
    return true;
}

std::optional<BoxValue> StorageBox::retrieve(const std::string& key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

void StorageBox::store(const std::string& key, BoxValue value) {
    if (const double* number = std::get_if<double>(&value); number && !std::isfinite(*number)) {
        std::cerr << "storage box: refused to store the non-finite number " << *number << " under '" << key << "'\n";
        return;
    }
    values_.insert_or_assign(key, std::move(value));
    unreadable_.erase(key);
    mistyped_.erase(key);
    dirty_.insert(key);
}

void StorageBox::write_entry(const std::string& key, const BoxValue& value) {
    // Values can be bound only to a statement that has been reset. SQLITE_STATIC makes SQLite use
    // the caller's bytes without copying them, so key and value must stay unchanged until the step
    // is done.
    sqlite3_reset(upsert_);
    sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_text(upsert_, 2, type_name(value), -1, SQLITE_STATIC);
    if (const bool* flag = std::get_if<bool>(&value)) {
        sqlite3_bind_int(upsert_, 3, *flag ? 1 : 0);
    } else if (const double* number = std::get_if<double>(&value)) {
        sqlite3_bind_double(upsert_, 3, *number);
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text64(upsert_, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    step(db_, upsert_);
    sqlite3_reset(upsert_);
}

bool StorageBox::save() {
    if (dirty_.empty()) return true;
    if (!db_ && !reopen_for_writing()) {
        if (toldRefusal_ != refusal_->detail)
            std::cerr << "storage box: still cannot write '" << path_.string() << "', the changes are kept: "
                      << refusal_->detail << '\n';
        toldRefusal_ = refusal_->detail;
        return false;
    }
    bool committing = false;
    try {
        execute(db_, "BEGIN IMMEDIATE");
        for (const std::string& key : dirty_) write_entry(key, values_.at(key));
        committing = true;
        execute(db_, "COMMIT");
    } catch (const SqliteFailure& failure) {
        sqlite3_reset(upsert_);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        if (committing && commit_is_on_disk()) {
            std::cerr << "storage box: the disk reported trouble while saving (" << one_line(failure.what())
                      << ") but the box holds the save\n";
            dirty_.clear();
            refusal_.reset();
            toldRefusal_.clear();
            return true;
        }
        refusal_ = refusal_of(failure.code, failure.system_errno, one_line(failure.what()));
        if (toldRefusal_ != refusal_->detail)
            std::cerr << "storage box: save failed, the changes are kept for the next save: " << failure.what() << '\n';
        toldRefusal_ = refusal_->detail;
        return false;
    }
    dirty_.clear();
    refusal_.reset();
    toldRefusal_.clear();
    storageSaved();
    return true;
}

// Nothing is converted: a missing key and a value of another type, such as the text "5", both give
// nothing.
std::optional<double> StorageBox::number(const std::string& key) const {
    const auto found = values_.find(key);
    if (found == values_.end() || !std::holds_alternative<double>(found->second)) return std::nullopt;
    return std::get<double>(found->second);
}

// The number 1 is not true here, so a damaged boolean row that decode kept as a number reads as
// absent.
std::optional<bool> StorageBox::boolean(const std::string& key) const {
    const auto found = values_.find(key);
    if (found == values_.end() || !std::holds_alternative<bool>(found->second)) return std::nullopt;
    return std::get<bool>(found->second);
}

std::optional<std::string> StorageBox::text(const std::string& key) const {
    const auto found = values_.find(key);
    if (found == values_.end() || !std::holds_alternative<std::string>(found->second)) return std::nullopt;
    return std::get<std::string>(found->second);
}

}  // namespace engine
