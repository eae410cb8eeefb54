// The race lists read their page from an index in the order shown and their total from the kept
// counts, on both storages; a database made before the counts and the race-time column gets them
// on start-up.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "service/player_name.h"
#include "service/race_list_queries.h"
#include "service/race_store.h"
#include "tests/app/temp_dir.h"
#include "tests/service/postgres_server.h"

namespace {

using namespace service;

// Checks the race lists from two sides: which indexes their SQL may use, read from the query plans
// of SQLite and PostgreSQL, and which races a store then answers. The plan tests open a store once
// so that it builds its schema, then put the same statements to the database over a plain
// connection. The upgrade tests first write an older schema with eight known races, let the store
// open it, and pass it to one shared check that reads pages and totals and publishes one more
// race. The PostgreSQL tests share one server, get a fresh database each, and are skipped where no
// server is installed.
const std::vector<RaceList> kLists = {RaceList::OfTrack, RaceList::OfTrackClass, RaceList::OfPlayer, RaceList::OfPlayerAnyLaps};
const std::vector<ListOrder> kOrders = {ListOrder::Newest, ListOrder::Fastest};

// A database as the service made it before it kept counts and race times: two players, seven
// races on track 2 (times as published), one on track 3.
std::string oldDatabase(const std::string& idType, const std::string& identity) {
    // The two storages differ here only in the id type and in the words that make ids grow, so
    // both are filled with the same rows. The times are text chosen to catch a wrong order: as
    // text '100' sorts before '88', and '88' and '88.0' are different strings but equal times.
    return "CREATE TABLE accounts (id " + idType + " PRIMARY KEY " + identity +
           ", token_hash TEXT NOT NULL, name TEXT, name_key TEXT UNIQUE, created " + idType + " NOT NULL DEFAULT 0);"
           "CREATE TABLE races (id " + idType + " PRIMARY KEY " + identity + ", account_id " + idType +
           " NOT NULL REFERENCES accounts (id), track INTEGER NOT NULL, num_laps INTEGER NOT NULL, kart INTEGER NOT NULL,"
           " timer TEXT NOT NULL, start_side INTEGER NOT NULL, car_type INTEGER NOT NULL, car_number INTEGER NOT NULL,"
           " created " + idType + " NOT NULL DEFAULT 0);"
           "CREATE TABLE recordings (race_id " + idType + " PRIMARY KEY REFERENCES races (id), data TEXT NOT NULL);"
           "INSERT INTO accounts (id, token_hash, name, name_key) VALUES (1, 'x', 'Ann', 'ann'), (2, 'y', 'Bob', 'bob');"
           "INSERT INTO races (id, account_id, track, num_laps, kart, timer, start_side, car_type, car_number) VALUES"
           " (1, 1, 2, 10, 1, '90.5', 1, 1, 7), (2, 2, 2, 10, 1, '88', 2, 2, 7), (3, 1, 2, 10, 1, '100', 1, 1, 7),"
           " (4, 1, 2, 10, 1, '88.0', 1, 2, 7), (5, 2, 2, 10, 1, '120.75', 1, 1, 7), (6, 1, 2, 10, 1, '9.5', 1, 1, 7),"
           " (7, 2, 2, 10, 1, '95', 1, 1, 7), (8, 1, 3, 10, 1, '60', 1, 1, 7);";
}

// Keeps the order of the rows, so comparing the result with a list of ids checks the order as well
// as the choice of races.
std::vector<int64_t> idsOf(const RacePage& page) {
    std::vector<int64_t> ids;
    for (const auto& row : page.rows) ids.push_back(row.id);
    return ids;
}

// Expects exactly the rows of oldDatabase and adds one race itself, so it can run once per
// database. Whoever opens the same file afterwards finds nine races, three of them of class 2 on
// track 2.
void expectListsOfTheOldDatabase(RaceStore& store) {
    // A page holds five races, so the first one shows 7 down to 3 and leaves 2 and 1 to the
    // second. Race 8 is on track 3 and must not appear.
    EXPECT_EQ(idsOf(store.racesOfTrack(2, 10, kAllClasses, 1, ListOrder::Newest)), (std::vector<int64_t>{7, 6, 5, 4, 3}));
    EXPECT_EQ(store.racesOfTrack(2, 10, kAllClasses, 1, ListOrder::Newest).total, 7);
    // The order by time is 9.5, 88.0, 88, 90.5, 95. Races 4 and 2 tie at 88 seconds, and the
    // higher id comes first. Sorted as text, race 3 with '100' would lead instead of opening page
    // 2.
    EXPECT_EQ(idsOf(store.racesOfTrack(2, 10, kAllClasses, 1, ListOrder::Fastest)), (std::vector<int64_t>{6, 4, 2, 1, 7}));
    EXPECT_EQ(idsOf(store.racesOfTrack(2, 10, kAllClasses, 2, ListOrder::Fastest)), (std::vector<int64_t>{3, 5}));
    // Races 2 and 4 are the ones of class 2. The total counts the whole list, not the rows of the
    // page read.
    EXPECT_EQ(store.racesOfTrack(2, 10, 2, 1, ListOrder::Fastest).total, 2);
    // Ann has races on both tracks, and a player's list mixes them: race 8 from track 3 with 60
    // seconds comes between race 6 with 9.5 and race 4 with 88.
    EXPECT_EQ(idsOf(store.racesOfPlayer("ann", 10, 1, ListOrder::Fastest)), (std::vector<int64_t>{6, 8, 4, 1, 3}));
    // A lap count of 0 asks for races of any length. Ann's are 1, 3, 4, 6 and 8.
    EXPECT_EQ(store.racesOfPlayer("ann", 0, 1, ListOrder::Newest).total, 5);
    // Races published after the upgrade are counted and placed too.
    NewRace race{2, 2, 10, 3, "9.5", 1, 2, 9, "1,/"};
    // The new race ties with race 6 at 9.5 seconds and has the higher id, so it must head the
    // fastest list. It is Bob's and of class 2, which takes that class from 2 to 3 and Bob from 3
    // to 4.
    const int64_t id = store.publish(race);
    EXPECT_EQ(idsOf(store.racesOfTrack(2, 10, kAllClasses, 1, ListOrder::Fastest)).front(), id);
    EXPECT_EQ(store.racesOfTrack(2, 10, 2, 1, ListOrder::Newest).total, 3);
    EXPECT_EQ(store.racesOfPlayer("bob", 10, 1, ListOrder::Newest).total, 4);
}

// The additions of the version before races kept their places in the lists: race times, counts
// kept by triggers, and lists read by id.
const char* kSqliteTodaysAdditions = R"sql(
ALTER TABLE races ADD COLUMN seconds REAL;
UPDATE races SET seconds = CAST(timer AS REAL);
CREATE TABLE track_race_counts (track INTEGER NOT NULL, num_laps INTEGER NOT NULL, car_type INTEGER NOT NULL,
    races INTEGER NOT NULL, PRIMARY KEY (track, num_laps, car_type)) WITHOUT ROWID;
CREATE TABLE player_race_counts (account_id INTEGER NOT NULL, num_laps INTEGER NOT NULL, races INTEGER NOT NULL,
    PRIMARY KEY (account_id, num_laps)) WITHOUT ROWID;
INSERT INTO track_race_counts SELECT track, num_laps, car_type, count(*) FROM races GROUP BY track, num_laps, car_type;
INSERT INTO player_race_counts SELECT account_id, num_laps, count(*) FROM races GROUP BY account_id, num_laps;
CREATE TRIGGER races_counted AFTER INSERT ON races BEGIN
    INSERT INTO track_race_counts VALUES (NEW.track, NEW.num_laps, NEW.car_type, 1)
        ON CONFLICT (track, num_laps, car_type) DO UPDATE SET races = races + 1;
    INSERT INTO player_race_counts VALUES (NEW.account_id, NEW.num_laps, 1)
        ON CONFLICT (account_id, num_laps) DO UPDATE SET races = races + 1;
END;
CREATE TRIGGER races_uncounted AFTER DELETE ON races BEGIN
    UPDATE track_race_counts SET races = races - 1
        WHERE track = OLD.track AND num_laps = OLD.num_laps AND car_type = OLD.car_type;
    UPDATE player_race_counts SET races = races - 1 WHERE account_id = OLD.account_id AND num_laps = OLD.num_laps;
END;
CREATE INDEX races_of_track ON races (track, num_laps, id);
CREATE INDEX races_of_track_class ON races (track, num_laps, car_type, id);
CREATE INDEX races_of_account ON races (account_id, id);
CREATE INDEX races_of_track_by_time ON races (track, num_laps, seconds, id DESC);
CREATE INDEX races_of_track_class_by_time ON races (track, num_laps, car_type, seconds, id DESC);
CREATE INDEX races_of_account_by_time ON races (account_id, seconds, id DESC);
PRAGMA user_version = 1;
)sql";

const char* kPostgresTodaysAdditions = R"sql(
ALTER TABLE races ADD COLUMN seconds DOUBLE PRECISION;
UPDATE races SET seconds = CAST(timer AS DOUBLE PRECISION);
CREATE TABLE name_key_form (version INTEGER NOT NULL);
INSERT INTO name_key_form VALUES (1);
CREATE TABLE track_race_counts (track INTEGER NOT NULL, num_laps INTEGER NOT NULL, car_type INTEGER NOT NULL,
    races BIGINT NOT NULL, PRIMARY KEY (track, num_laps, car_type));
CREATE TABLE player_race_counts (account_id BIGINT NOT NULL, num_laps INTEGER NOT NULL, races BIGINT NOT NULL,
    PRIMARY KEY (account_id, num_laps));
INSERT INTO track_race_counts SELECT track, num_laps, car_type, count(*) FROM races GROUP BY track, num_laps, car_type;
INSERT INTO player_race_counts SELECT account_id, num_laps, count(*) FROM races GROUP BY account_id, num_laps;
CREATE FUNCTION count_races() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'INSERT' THEN
        INSERT INTO track_race_counts AS c VALUES (NEW.track, NEW.num_laps, NEW.car_type, 1)
            ON CONFLICT (track, num_laps, car_type) DO UPDATE SET races = c.races + 1;
        INSERT INTO player_race_counts AS c VALUES (NEW.account_id, NEW.num_laps, 1)
            ON CONFLICT (account_id, num_laps) DO UPDATE SET races = c.races + 1;
        RETURN NEW;
    END IF;
    UPDATE track_race_counts SET races = races - 1
        WHERE track = OLD.track AND num_laps = OLD.num_laps AND car_type = OLD.car_type;
    UPDATE player_race_counts SET races = races - 1 WHERE account_id = OLD.account_id AND num_laps = OLD.num_laps;
    RETURN OLD;
END $$;
CREATE TRIGGER races_counted AFTER INSERT OR DELETE ON races FOR EACH ROW EXECUTE FUNCTION count_races();
CREATE INDEX races_of_track ON races (track, num_laps, id);
CREATE INDEX races_of_track_class ON races (track, num_laps, car_type, id);
CREATE INDEX races_of_account ON races (account_id, id);
CREATE INDEX races_of_track_by_time ON races (track, num_laps, seconds, id DESC);
CREATE INDEX races_of_track_class_by_time ON races (track, num_laps, car_type, seconds, id DESC);
CREATE INDEX races_of_account_by_time ON races (account_id, seconds, id DESC);
)sql";

// Runs a whole script, as sqlite3_exec takes several statements separated by semicolons and stops
// at the first that fails. ASSERT_EQ requires a function returning void, and its failure leaves
// this helper but not the test that called it.
void execSqlite(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
}

TEST(RaceListIndexes, SqlitePlansReadEveryListInOrderFromAnIndex) {
    TempDir temp;
    const auto path = (temp.path() / "races.db").string();
    // Opening the store creates the tables and indexes, and dropping it at once leaves the
    // finished file to the plain connection below. The plans therefore come from the schema the
    // store really makes.
    openRaceStore("sqlite:" + path, 1).reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    for (RaceList list : kLists) {
        for (ListOrder order : kOrders) {
            for (PageDepth depth : {PageDepth::Near, PageDepth::Deep}) {
                const std::string& sql = raceListSql(list, order, depth);
                sqlite3_stmt* statement = nullptr;
                // EXPLAIN QUERY PLAN describes the statement without running it, so its parameters
                // can stay unbound and the tables empty.
                ASSERT_EQ(sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &statement, nullptr), SQLITE_OK)
                    << sqlite3_errmsg(db);
                std::vector<std::pair<int, std::string>> lines;  // parent, detail
                std::string plan;
                while (sqlite3_step(statement) == SQLITE_ROW) {
                    // Column 1 is the id of the enclosing plan line, 0 at the top level, and
                    // column 3 is the text. The parent is kept because a sort is acceptable at one
                    // level of a deep page and not at another.
                    lines.emplace_back(sqlite3_column_int(statement, 1), reinterpret_cast<const char*>(sqlite3_column_text(statement, 3)));
                    plan += lines.back().second + "\n";
                }
                sqlite3_finalize(statement);
                if (depth == PageDepth::Near) {
                    // SQLite reports a sort as a TEMP B-TREE. Without one, the rows already leave
                    // the index in list order and reading can stop once the page is full.
                    EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << sql << "\n" << plan;
                    EXPECT_EQ(plan.find("SCAN"), std::string::npos) << sql << "\n" << plan;
                    EXPECT_NE(plan.find("SEARCH r USING"), std::string::npos) << sql << "\n" << plan;
                    continue;
                }
                if (order == ListOrder::Fastest) {
                    // The counts of races by time are searched by their keys, the page's ids come
                    // from the time index from a little before the page on; nothing scans a table.
                    const std::vector<std::string> steps = {"p", "s", "by_second", "first_second", "by_hundredth",
                                                            "first_hundredth"};
                    // These two flags gather over all plan lines, since the lines that prove them
                    // may stand anywhere in the plan.
                    bool pageFromIndex = false, countsSearched = false;
                    for (const auto& [parent, detail] : lines) {
                        if (detail.starts_with("SCAN ")) {
                            // Cuts off the five characters of "SCAN " and leaves the name of what
                            // is scanned. Subqueries and the named steps hold small intermediate
                            // results; any other name, such as races, fails the test.
                            const std::string scanned = detail.substr(5);
                            EXPECT_TRUE(scanned.starts_with("(subquery-") ||
                                        std::find(steps.begin(), steps.end(), scanned) != steps.end())
                                << sql << "\n" << plan;
                        }
                        // The bound on seconds matters as much as the index: a search by track and
                        // laps alone would also say SEARCH races USING, yet walk the list from its
                        // fastest race.
                        pageFromIndex |= detail.starts_with("SEARCH races USING") && detail.find("seconds>?") != std::string::npos;
                        // The part of the name after the underscore is common to the tables of
                        // counts by time, so one test serves the four lists. The text does not
                        // match a lookup by INTEGER PRIMARY KEY, which is worded differently.
                        countsSearched |= detail.find("_time_counts USING PRIMARY KEY") != std::string::npos;
                    }
                    EXPECT_TRUE(pageFromIndex) << sql << "\n" << plan;
                    EXPECT_TRUE(countsSearched) << sql << "\n" << plan;
                    EXPECT_NE(plan.find("SEARCH r USING INTEGER PRIMARY KEY"), std::string::npos) << sql << "\n" << plan;
                    continue;
                }
                // A deep page's ids come in order from an index (lines below the top level); at
                // the top only its five races are looked up and put in order.
                bool pageFromIndex = false;
                for (const auto& [parent, detail] : lines) {
                    // Parent 0 is the outermost query, where at most one page is left to sort. A
                    // sort below it would have to take in the skipped races too.
                    if (detail.find("TEMP B-TREE") != std::string::npos) {
                        EXPECT_EQ(parent, 0) << sql << "\n" << plan;
                    }
                    if (detail.starts_with("SCAN")) {
                        // The ids of the page, named p, are the one thing that may be read from
                        // end to end here.
                        EXPECT_EQ(detail, "SCAN p") << sql << "\n" << plan;
                    }
                    // Looks below the top level on purpose: the search that counts is the one that
                    // finds the page's ids, not the later lookup of the races by id.
                    pageFromIndex |= parent != 0 && detail.starts_with("SEARCH races USING");
                }
                EXPECT_TRUE(pageFromIndex) << sql << "\n" << plan;
                EXPECT_NE(plan.find("SEARCH r USING INTEGER PRIMARY KEY"), std::string::npos) << sql << "\n" << plan;
            }
        }
    }
    sqlite3_close(db);
}

// SQLite reads a deep fastest-first page in three statements: the counts of the list's seconds,
// those of one second's hundredths, then the page from the time index.
TEST(RaceListIndexes, SqlitePlansOfDeepFastestPagesSearchTheirIndexes) {
    TempDir temp;
    const auto path = (temp.path() / "races.db").string();
    openRaceStore("sqlite:" + path, 1).reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Returns the detail texts of a plan, one to a line. It uses EXPECT_EQ because ASSERT_EQ
    // cannot be used in a lambda that returns a value.
    auto planOf = [&](const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &statement, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        std::string plan;
        while (sqlite3_step(statement) == SQLITE_ROW) plan += reinterpret_cast<const char*>(sqlite3_column_text(statement, 3)) + std::string("\n");
        sqlite3_finalize(statement);
        return plan;
    };
    for (RaceList list : kLists) {
        // Both levels of counts must come out of the primary key already in order, hence neither a
        // sort nor a scan of any kind is allowed for them.
        for (int level : {0, 1}) {
            const std::string plan = planOf(timeCountsSql(list, level));
            EXPECT_NE(plan.find("_time_counts USING PRIMARY KEY"), std::string::npos) << plan;
            EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << plan;
            EXPECT_EQ(plan.find("SCAN"), std::string::npos) << plan;
        }
        const std::string plan = planOf(fastestPageFromSql(list));
        EXPECT_NE(plan.find("SEARCH races USING"), std::string::npos) << plan;
        EXPECT_NE(plan.find("seconds>?"), std::string::npos) << plan;
        // Narrower than the check on the counts: the statement may scan its own small result of
        // ids, but not the races table.
        EXPECT_EQ(plan.find("SCAN races"), std::string::npos) << plan;
        EXPECT_NE(plan.find("SEARCH r USING INTEGER PRIMARY KEY"), std::string::npos) << plan;
    }
    sqlite3_close(db);
}

// Near pages and deep ones are read in two forms; both give the races in the same order.
TEST(RaceListIndexes, DeepPagesHoldTheSameRacesAsTheOrderSays) {
    TempDir temp;
    const auto path = (temp.path() / "races.db").string();
    auto store = openRaceStore("sqlite:" + path, 2);
    const int64_t ann = store->createAccount("x").id;
    ASSERT_TRUE(store->rename(ann, "Ann", playerNameKey("Ann")));
    // With five races to a page, 1103 races fill 220 pages and leave three for page 221. That
    // gives a short last page, and page 222 would start at position 1105, past the end.
    constexpr int kRaces = 1103;
    sqlite3* db = nullptr;
    // A second connection writes while the store stays open. The counts must still be right
    // afterwards, because the triggers that keep them are in the database and not in the store.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Race times with many ties, so that the newer-first order among equal times counts too.
    execSqlite(db, "INSERT INTO races (account_id, track, num_laps, kart, timer, start_side, car_type, car_number, created, seconds)"
                   " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kRaces) + ")"
                   " SELECT " + std::to_string(ann) + ", 4, 10, 1, 60 + i * 37 % 200, 1, 1 + i % 4, 7, 0, 60 + i * 37 % 200 FROM n");
    sqlite3_close(db);
    struct Race {
        int64_t id;
        int64_t seconds;
    };
    std::vector<Race> newest;
    // Repeats the formula of the INSERT, which counts on a new table numbering its races from 1.
    // Since 37 and 200 share no factor, a time returns after 200 races: 1, 201, 401, 601, 801 and
    // 1001 all take 97 seconds.
    for (int64_t i = kRaces; i >= 1; --i) newest.push_back({i, 60 + i * 37 % 200});
    std::vector<Race> fastest = newest;
    // The input is newest first and a stable sort keeps that order among equal times, so race 1001
    // comes before race 801. A plain sort would leave ties in no fixed order.
    std::stable_sort(fastest.begin(), fastest.end(), [](const Race& a, const Race& b) { return a.seconds < b.seconds; });
    auto slice = [](const std::vector<Race>& all, int64_t page) {
        std::vector<int64_t> ids;
        // Starts at the page's first position and stops at the page size or the end of the list.
        // Page 221 starts at 1100 and yields three ids; a page past the end yields none.
        for (size_t at = static_cast<size_t>((page - 1) * kRacesPerPage); at < all.size() && ids.size() < kRacesPerPage; ++at)
            ids.push_back(all[at].id);
        return ids;
    };
    // The pages on both sides of kFirstDeepPage show that no race is lost or repeated where the
    // store changes from one form of statement to the other.
    for (int64_t page : {int64_t{1}, kFirstDeepPage - 1, kFirstDeepPage, kFirstDeepPage + 1, int64_t{221}}) {
        SCOPED_TRACE(page);
        EXPECT_EQ(idsOf(store->racesOfTrack(4, 10, kAllClasses, page, ListOrder::Newest)), slice(newest, page));
        EXPECT_EQ(idsOf(store->racesOfTrack(4, 10, kAllClasses, page, ListOrder::Fastest)), slice(fastest, page));
        // All the races are Ann's and of 10 laps on one track, so her list and the track's list
        // must be equal.
        EXPECT_EQ(idsOf(store->racesOfPlayer(playerNameKey("Ann"), 10, page, ListOrder::Fastest)), slice(fastest, page));
        EXPECT_EQ(store->racesOfTrack(4, 10, kAllClasses, page, ListOrder::Newest).total, kRaces);
    }
    EXPECT_TRUE(store->racesOfTrack(4, 10, kAllClasses, 222, ListOrder::Newest).rows.empty());
}

TEST(RaceListIndexes, SqliteDatabaseOfAnEarlierVersionGetsCountsAndRaceTimes) {
    TempDir temp;
    const auto path = (temp.path() / "races.db").string();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    execSqlite(db, oldDatabase("INTEGER", "AUTOINCREMENT"));
    sqlite3_close(db);
    // The store is a temporary that lives until the call returns and is closed before the next
    // statement opens the file again. The second opening thus meets a database that is already
    // upgraded and holds the race published by the check.
    expectListsOfTheOldDatabase(*openRaceStore("sqlite:" + path, 2));
    // A second start counts nothing twice.
    EXPECT_EQ(openRaceStore("sqlite:" + path, 1)->racesOfTrack(2, 10, 2, 1, ListOrder::Newest).total, 3);
}

TEST(RaceListIndexes, SqliteDatabaseOfThePreviousVersionGetsRacePlaces) {
    TempDir temp;
    const auto path = (temp.path() / "races.db").string();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The additions alter and count tables that the first script creates, so they come second.
    // Their GROUP BY finds five races of class 1 and two of class 2 on track 2, one race on track
    // 3, five of Ann's and three of Bob's. The triggers come later and see only changes made after
    // them.
    execSqlite(db, oldDatabase("INTEGER", "AUTOINCREMENT") + kSqliteTodaysAdditions);
    sqlite3_close(db);
    expectListsOfTheOldDatabase(*openRaceStore("sqlite:" + path, 2));
    EXPECT_EQ(openRaceStore("sqlite:" + path, 1)->racesOfTrack(2, 10, 2, 1, ListOrder::Newest).total, 3);
}

class PostgresIndexes : public testing::Test {
protected:
    // One server for the suite, a fresh database for each test.
    static std::unique_ptr<PostgresServer>& server() {
        // Started by the first test that needs it and kept in a function's static, so that
        // TearDownTestSuite can stop it when the suite ends and not at program exit.
        static std::unique_ptr<PostgresServer> shared;
        return shared;
    }
    static void TearDownTestSuite() { server().reset(); }

    void SetUp() override {
        const auto bin = PostgresServer::binaries();
        // A skip in SetUp keeps the test body from running, but TearDown still runs. That is why
        // connection_ starts as null and is tested there.
        if (!bin) GTEST_SKIP() << "no PostgreSQL server installed (Debian package postgresql); skipped";
        if (!server()) server() = std::make_unique<PostgresServer>(*bin);
        url_ = server()->createDatabase();
        connection_ = PQconnectdb(url_.c_str());
        ASSERT_EQ(PQstatus(connection_), CONNECTION_OK) << PQerrorMessage(connection_);
    }
    void TearDown() override {
        if (connection_) PQfinish(connection_);
    }

    // Returns the first column of each row followed by a newline, which turns an EXPLAIN into one
    // searchable text. A command without rows gives an empty string.
    std::string run(const std::string& sql) {
        PGresult* result = PQexec(connection_, sql.c_str());
        const auto status = PQresultStatus(result);
        EXPECT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) << sql << "\n" << PQerrorMessage(connection_);
        std::string text;
        for (int row = 0; row < PQntuples(result); ++row) text += std::string(PQgetvalue(result, row, 0)) + "\n";
        PQclear(result);
        return text;
    }

    std::string url_;
    PGconn* connection_ = nullptr;
};

TEST_F(PostgresIndexes, PlansReadEveryListInOrderFromAnIndex) {
    openRaceStore(url_, 1).reset();
    // Enough races that the planner weighs an index against a scan; their counts do not matter here.
    run("ALTER TABLE races DISABLE TRIGGER races_counted");
    run("INSERT INTO accounts (token_hash, name, name_key) SELECT 'x', 'P' || n, 'p' || n FROM generate_series(1, 5000) AS n");
    // Each of the 5000 players gets 12 races and each of the ten tracks 6000. The text and the
    // number agree: n = 1000 gives '63.5' and 63.5.
    run("INSERT INTO races (account_id, track, num_laps, kart, timer, start_side, car_type, car_number, seconds) "
        "SELECT n % 5000 + 1, n % 10 + 1, 10, 1, (60 + n % 997) || '.5', 1, n % 4 + 1, 7, 60.5 + n % 997 "
        "FROM generate_series(1, 60000) AS n");
    // Gives the planner statistics on the new rows; otherwise it would plan from rough guesses
    // about the tables.
    run("ANALYZE");
    int number = 0;
    for (RaceList list : kLists) {
        for (ListOrder order : kOrders) {
            for (PageDepth depth : {PageDepth::Near, PageDepth::Deep}) {
                // Prepared statements live as long as the connection, and a name can be used once,
                // so each combination gets its own number.
                const std::string name = "list" + std::to_string(++number);
                run("PREPARE " + name + " AS " + postgresParameters(raceListSql(list, order, depth)));
                const std::string offset = depth == PageDepth::Near ? "0" : "1000";
                // EXECUTE wants as many values as the statement has parameters: key, laps, page
                // size and offset, and the class as a fifth for the class list.
                const std::string arguments = list == RaceList::OfPlayer          ? "('p7', 10, 5, " + offset + ")"
                                              : list == RaceList::OfPlayerAnyLaps ? "('p7', 0, 5, " + offset + ")"
                                              : list == RaceList::OfTrack ? "(3, 10, 5, " + offset + ")"
                                                                          : "(3, 10, 5, " + offset + ", 2)";
                const std::string plan = run("EXPLAIN EXECUTE " + name + arguments);
                if (depth == PageDepth::Near) {
                    // The word also catches an Incremental Sort, so near pages must come from the
                    // index fully ordered.
                    EXPECT_EQ(plan.find("Sort"), std::string::npos) << plan;
                } else {
                    // Only the page's five races are fetched by id and joined, not the ones skipped.
                    EXPECT_NE(plan.find("races_pkey on races r"), std::string::npos) << plan;
                }
                // Names the races table alone. A sequential scan of another table, such as the
                // accounts, would not fail here.
                EXPECT_EQ(plan.find("Seq Scan on races"), std::string::npos) << plan;
                EXPECT_NE(plan.find("Index"), std::string::npos) << plan;
            }
        }
    }
}

TEST_F(PostgresIndexes, DatabaseOfAnEarlierVersionGetsCountsAndRaceTimes) {
    run(oldDatabase("BIGINT", "GENERATED BY DEFAULT AS IDENTITY"));
    run("ALTER TABLE recordings ALTER COLUMN data TYPE BYTEA USING convert_to(data, 'UTF8')");
    // Rows inserted with their own ids do not move the identity sequence. Without this the race
    // published by the check would be given id 1, which is taken; with it the next id is 9.
    run("SELECT setval(pg_get_serial_sequence('races', 'id'), 8)");
    expectListsOfTheOldDatabase(*openRaceStore(url_, 2));
    EXPECT_EQ(openRaceStore(url_, 1)->racesOfTrack(2, 10, 2, 1, ListOrder::Newest).total, 3);
}

// The last check lists the row triggers on races, which PostgreSQL marks with the lowest bit of
// tgtype. The additions create races_counted FOR EACH ROW, so the upgrade has to replace it, not
// just add to it. The newline in the expected text comes from run.
TEST_F(PostgresIndexes, DatabaseOfThePreviousVersionGetsRacePlacesAndCountsPerStatement) {
    run(oldDatabase("BIGINT", "GENERATED BY DEFAULT AS IDENTITY"));
    run("ALTER TABLE recordings ALTER COLUMN data TYPE BYTEA USING convert_to(data, 'UTF8')");
    run("SELECT setval(pg_get_serial_sequence('races', 'id'), 8)");
    // Has to follow the two scripts above, as it counts the eight races already there and alters
    // their table.
    run(kPostgresTodaysAdditions);
    expectListsOfTheOldDatabase(*openRaceStore(url_, 2));
    EXPECT_EQ(openRaceStore(url_, 1)->racesOfTrack(2, 10, 2, 1, ListOrder::Newest).total, 3);
    // Only the places are given race by race; the counts change once per statement.
    EXPECT_EQ(run("SELECT string_agg(tgname, ',') FROM pg_trigger WHERE tgrelid = 'races'::regclass AND NOT tgisinternal"
                  " AND tgtype & 1 = 1"),
              "races_placed\n");
}

}  // namespace
