#pragma once
#include <concepts>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A stored value keeps its type: boolean, number or text.
using BoxValue = std::variant<bool, double, std::string>;

// Why the disk refused to take the box.
enum class WriteTrouble { DiskFull, ReadOnly, Other };

struct WriteRefusal {
    WriteTrouble trouble = WriteTrouble::Other;
    std::string detail;  // the error as the disk or SQLite put it
};

// The persistent key-value box that holds all settings and progress, kept in one SQLite file.
// The whole box lives in memory; store() changes it at once and save() writes the changed keys.
class StorageBox {
public:
    // Opens (creating if needed) the box kept in the SQLite file at `path`.
    // A file that is not a valid box is moved aside, together with its -wal/-shm/-journal files, to
    // "<path>.corrupt-<UTC yyyymmdd-hhmmss>" (with "-2", "-3"... if that name is taken); one line
    // naming both paths goes to stderr and an empty box is started in its place.
    // A box that can be read but not written (full disk, read-only folder, missing folder) opens
    // read-only: writable() is false, lastRefusal() says why, and every save() tries to reopen it
    // for writing; the first that succeeds writes the whole box. A file that is not a box but
    // cannot be moved aside yet reads as an empty box and is moved aside by that first save.
    // Throws std::runtime_error only when an existing file can be neither read nor written
    // (no permission, a folder in its place, a file locked by another program).
    static std::unique_ptr<StorageBox> open(const std::filesystem::path& path);
    ~StorageBox();
    StorageBox(const StorageBox&) = delete;
    StorageBox& operator=(const StorageBox&) = delete;

    std::optional<BoxValue> retrieve(const std::string& key) const;  // nothing when never stored
    // Visible at once to retrieve; durable only after save(). A non-finite number is refused with a
    // warning on stderr and the key keeps its previous value.
    void store(const std::string& key, BoxValue value);
    // Whole numbers of any integer type are stored as numbers (store(key, 3) rather than 3.0).
    template <std::integral Whole>
        requires(!std::same_as<Whole, bool>)
    void store(const std::string& key, Whole value) {
        store(key, BoxValue(static_cast<double>(value)));
    }
    // Makes everything stored since the last save durable in one transaction: a kill at any moment
    // leaves either the complete old or the complete new box on disk. Returns false (and keeps the
    // pending changes for the next save) if the disk refuses; prints why on stderr, once for each new reason.
    // When the disk fails while the commit is being made durable, the file is read back: true if it
    // holds the save after all (as the next start would find it), false if it does not or cannot be read.
    bool save();
    bool has_unsaved_changes() const { return !dirty_.empty(); }
    bool writable() const { return db_ != nullptr; }
    // Why the last save (or the opening) could not write; nothing once a save has succeeded.
    const std::optional<WriteRefusal>& lastRefusal() const { return refusal_; }
    // Rows that exist in the file but hold no value this box can give (a NULL, a blob, a key that is
    // not text), by key, with why; they stay untouched in the file until their key is stored again.
    const std::map<std::string, std::string>& unreadableRows() const { return unreadable_; }

    // Rows whose value was read but does not have the type the row states (a number kept as its
    // text, a text in a row marked as a number), by key, with what they hold; all() has their value.
    const std::map<std::string, std::string>& mistypedRows() const { return mistyped_; }

    const std::map<std::string, BoxValue>& all() const { return values_; }  // sorted by key
    bool contains(const std::string& key) const { return values_.contains(key); }
    // Typed helpers: the value when present with that type, otherwise nothing.
    std::optional<double> number(const std::string& key) const;
    std::optional<bool> boolean(const std::string& key) const;
    std::optional<std::string> text(const std::string& key) const;

    struct Contents {
        std::map<std::string, BoxValue> values;
        std::map<std::string, std::string> unreadable;
        std::map<std::string, std::string> mistyped;
    };

private:
    explicit StorageBox(std::filesystem::path path) : path_(std::move(path)) {}
    bool reopen_for_writing();
    bool commit_is_on_disk();
    void write_entry(const std::string& key, const BoxValue& value);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;  // nothing while the box is read-only
    sqlite3_stmt* upsert_ = nullptr;
    std::map<std::string, BoxValue> values_;
    std::map<std::string, std::string> unreadable_;
    std::map<std::string, std::string> mistyped_;
    std::set<std::string> dirty_;  // keys stored since the last successful save
    std::optional<WriteRefusal> refusal_;
    std::string toldRefusal_;  // the refusal last printed: a save refused the same way again prints nothing
};

}  // namespace engine
