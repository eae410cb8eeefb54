// Every page of every list holds the races its order says, newest first found by each race's
// place in its list and deep fastest-first pages from the races counted by time: after races are
// published one by one, inserted or removed many in one statement, and removed from the start,
// the middle and the end of their lists.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "service/player_name.h"
#include "service/race_list_queries.h"
#include "service/race_store.h"
#include "tests/app/temp_dir.h"
#include "tests/service/postgres_server.h"

namespace {

using namespace service;

// Keeps a plain list of races in memory beside the database and compares the pages of the store
// with it. Tests change both together: publish and remove do so by themselves, while SQL sent
// through exec must be matched by hand in races_. Expected pages come from filtering and sorting
// that list, except in the test of deep fastest pages, where the statement for near pages serves
// as the measure for the deep one. Each test runs on SQLite and on PostgreSQL, the latter on one
// server shared by the suite.
enum class Backend { Sqlite, Postgres };

// A race as the lists pick it; ids rise with publication.
struct Race {
    int64_t id;
    int track, laps, carType;
    int64_t account;
    // Used to sort the expected lists, so it must equal the stored time wherever expectList checks
    // the fastest order.
    double seconds;
};

// The race that the bulk statement below inserts as number n.
Race bulkRace(int64_t n, const std::vector<int64_t>& accounts) {
    // Has to agree with the SQL of the bulk insert term by term. Race 10 is on track 2 with 3
    // laps, class 3, by accounts[0], and takes 60 + 370 % 97 = 139 seconds.
    return {n, static_cast<int>(n % 3 + 1), n % 5 == 0 ? 3 : 10, static_cast<int>(n % 4 + 1), accounts[n % 2],
            static_cast<double>(60 + n * 37 % 97)};
}

class RacePlaces : public testing::TestWithParam<Backend> {
protected:
    // Holds the server from the first PostgreSQL test to the end of the suite. SQLite tests leave
    // it empty, and resetting it is then harmless.
    static std::unique_ptr<PostgresServer>& postgres() {
        static std::unique_ptr<PostgresServer> server;
        return server;
    }
    static void TearDownTestSuite() { postgres().reset(); }

    void SetUp() override {
        if (GetParam() == Backend::Postgres) {
            const auto bin = PostgresServer::binaries();
            if (!bin) GTEST_SKIP() << "no PostgreSQL server installed (Debian package postgresql); skipped";
            if (!postgres()) postgres() = std::make_unique<PostgresServer>(*bin);
            address_ = postgres()->createDatabase();
        } else {
            // The prefix selects the storage for openRaceStore. Its seven characters are cut off
            // again wherever SQLite itself opens the file.
            address_ = "sqlite:" + (temp_.path() / "races.db").string();
        }
        store_ = openRaceStore(address_, 2);
        // The order fixes the positions used throughout: accounts_[0] is Ann and accounts_[1] is
        // Bob.
        for (const char* name : {"Ann", "Bob"}) {
            accounts_.push_back(store_->createAccount("x").id);
            ASSERT_TRUE(store_->rename(accounts_.back(), name, playerNameKey(name)));
        }
    }

    // One statement on the database itself, past the store.
    void exec(const std::string& sql) {
        // Each call opens and closes its own connection, so nothing of it lingers while the store
        // works. Both libraries accept several statements in one string, which the upgrade test
        // relies on.
        if (GetParam() == Backend::Sqlite) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(address_.substr(7).c_str(), &db), SQLITE_OK);
            char* message = nullptr;
            const int status = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
            EXPECT_EQ(status, SQLITE_OK) << sql << "\n" << (message ? message : "");
            // The message is allocated by SQLite and must go back to it; on success it is null,
            // which sqlite3_free ignores.
            sqlite3_free(message);
            sqlite3_close(db);
            return;
        }
        PGconn* connection = PQconnectdb(address_.c_str());
        PGresult* result = PQexec(connection, sql.c_str());
        const auto status = PQresultStatus(result);
        EXPECT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) << sql << "\n" << PQerrorMessage(connection);
        PQclear(result);
        PQfinish(connection);
    }

    void publish(int track, int laps, int carType, int64_t account, double seconds) {
        char timer[32];
        // The store takes the time as text while races_ keeps the number, so the two must mean the
        // same. %g writes up to six significant digits, enough for 62.015; a longer time would be
        // rounded.
        std::snprintf(timer, sizeof timer, "%g", seconds);
        const int64_t id = store_->publish(NewRace{account, track, laps, 1, timer, 1, carType, 7, "1,/"});
        races_.push_back({id, track, laps, carType, account, seconds});
    }

    void remove(int64_t id) {
        // If the store refuses, the function ends here and races_ keeps the race.
        ASSERT_TRUE(store_->removeRace(id));
        std::erase_if(races_, [&](const Race& race) { return race.id == id; });
    }

    // Every page of the list, and one past its end, against the races kept here.
    void expectList(const std::function<bool(const Race&)>& picks, ListOrder order,
                    const std::function<RacePage(int64_t)>& page) {
        std::vector<Race> list;
        for (const Race& race : races_)
            if (picks(race)) list.push_back(race);
        std::sort(list.begin(), list.end(), [&](const Race& a, const Race& b) {
            // Equal times fall through to the ids, so the newer race comes first in both orders.
            if (order == ListOrder::Fastest && a.seconds != b.seconds) return a.seconds < b.seconds;
            return a.id > b.id;
        });
        // Rounds up: 12 races at five to a page give (12 + 4) / 5 = 3 pages. An empty list gives
        // 0, and the loop still asks for page 1.
        const auto pages = static_cast<int64_t>(list.size() + kRacesPerPage - 1) / kRacesPerPage;
        for (int64_t number = 1; number <= pages + 1; ++number) {
            SCOPED_TRACE("page " + std::to_string(number));
            const RacePage got = page(number);
            std::vector<int64_t> ids, expected;
            for (const auto& row : got.rows) ids.push_back(row.id);
            for (size_t at = static_cast<size_t>((number - 1) * kRacesPerPage); at < list.size() && expected.size() < kRacesPerPage; ++at)
                expected.push_back(list[at].id);
            // Stops at the first wrong page of this list; the caller goes on with the next list.
            ASSERT_EQ(ids, expected);
            // The total is compared only where there are rows, so nothing is demanded of it on a
            // page past the end.
            if (!got.rows.empty()) {
                EXPECT_EQ(got.total, static_cast<int64_t>(list.size()));
            }
        }
    }

    void expectEveryList() {
        for (ListOrder order : {ListOrder::Newest, ListOrder::Fastest}) {
            SCOPED_TRACE(order == ListOrder::Newest ? "newest" : "fastest");
            for (int track = 1; track <= 3; ++track) {
                for (int laps : {3, 10}) {
                    SCOPED_TRACE("track " + std::to_string(track) + ", laps " + std::to_string(laps));
                    // The loop ends on kAllClasses itself, the value that turns the class filter
                    // off, after the single classes below it. A class without races checks an
                    // empty list.
                    for (int carType = 1; carType <= kAllClasses; ++carType) {
                        SCOPED_TRACE("class " + std::to_string(carType));
                        expectList(
                            [&](const Race& r) {
                                return r.track == track && r.laps == laps && (carType == kAllClasses || r.carType == carType);
                            },
                            order, [&](int64_t page) { return store_->racesOfTrack(track, laps, carType, page, order); });
                    }
                }
            }
            for (size_t player = 0; player < accounts_.size(); ++player) {
                const std::string key = playerNameKey(player == 0 ? "Ann" : "Bob");
                // 0 stands for any number of laps, in the store's call as in the filter.
                for (int laps : {0, 3, 10}) {
                    SCOPED_TRACE("player " + key + ", laps " + std::to_string(laps));
                    expectList([&](const Race& r) { return r.account == accounts_[player] && (laps == 0 || r.laps == laps); },
                               order, [&](int64_t page) { return store_->racesOfPlayer(key, laps, page, order); });
                }
            }
        }
    }

    // The ids a list statement answers, run on the database itself; `key` is the track or the
    // player's name key, `offset` any number of races to skip.
    std::vector<int64_t> idsFrom(const std::string& sql, const std::string& key, int laps, int64_t offset, int carType) {
        // The order is that of the placeholders ?1 to ?5: key, laps, page size, offset, class.
        const std::vector<std::string> values = {key, std::to_string(laps), std::to_string(kRacesPerPage),
                                                 std::to_string(offset), std::to_string(carType)};
        // Only a statement that names ?5 gets the class. PostgreSQL refuses a call whose number of
        // values differs from the number of parameters.
        const size_t used = sql.find("?5") == std::string::npos ? 4 : 5;
        std::vector<int64_t> ids;
        if (GetParam() == Backend::Sqlite) {
            // Opened on first use and kept for the many calls of a test; TearDown closes it.
            if (!sqlite_) {
                EXPECT_EQ(sqlite3_open(address_.substr(7).c_str(), &sqlite_), SQLITE_OK);
            }
            sqlite3_stmt* statement = nullptr;
            EXPECT_EQ(sqlite3_prepare_v2(sqlite_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(sqlite_);
            // Everything but a player's name key is a number.
            if (key.find_first_not_of("0123456789") == std::string::npos)
                sqlite3_bind_int64(statement, 1, std::stoll(key));
            else
                sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            // The first value is bound already, and SQLite counts parameters from 1, so values[1]
            // goes to ?2.
            for (size_t at = 1; at < used; ++at) sqlite3_bind_int64(statement, static_cast<int>(at + 1), std::stoll(values[at]));
            int status = SQLITE_ROW;
            while ((status = sqlite3_step(statement)) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(statement, 0));
            // The loop also ends on an error, which would look like a short page; only SQLITE_DONE
            // means that all rows were read.
            EXPECT_EQ(status, SQLITE_DONE) << sqlite3_errmsg(sqlite_);
            sqlite3_finalize(statement);
            return ids;
        }
        if (!postgres_) postgres_ = PQconnectdb(address_.c_str());
        // These pointers look into values, which must stay unchanged until the query has been
        // sent.
        std::vector<const char*> texts;
        for (size_t at = 0; at < used; ++at) texts.push_back(values[at].c_str());
        PGresult* result = PQexecParams(postgres_, postgresParameters(sql).c_str(), static_cast<int>(used), nullptr,
                                        texts.data(), nullptr, nullptr, 0);
        EXPECT_EQ(PQresultStatus(result), PGRES_TUPLES_OK) << PQerrorMessage(postgres_);
        for (int row = 0; row < PQntuples(result); ++row) ids.push_back(std::stoll(PQgetvalue(result, row, 0)));
        PQclear(result);
        return ids;
    }

    // The deep fastest-first forms answer what walking the list from its start answers: the one
    // statement at offsets all along each list and past its end, the store at its deep pages.
    void expectDeepFastestLikeTheWalk() {
        struct Case {
            RaceList list;
            std::string key;
            int laps, carType;
            std::function<bool(const Race&)> picks;
        };
        const std::string ann = playerNameKey("Ann"), bob = playerNameKey("Bob");
        const std::vector<Case> cases = {
            {RaceList::OfTrack, "1", 10, kAllClasses, [](const Race& r) { return r.track == 1 && r.laps == 10; }},
            {RaceList::OfTrackClass, "1", 10, 3, [](const Race& r) { return r.track == 1 && r.laps == 10 && r.carType == 3; }},
            {RaceList::OfPlayer, ann, 10, kAllClasses, [&](const Race& r) { return r.account == accounts_[0] && r.laps == 10; }},
            {RaceList::OfPlayerAnyLaps, bob, 0, kAllClasses, [&](const Race& r) { return r.account == accounts_[1]; }},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE("list " + std::to_string(static_cast<int>(c.list)) + " of " + c.key);
            const auto races = std::count_if(races_.begin(), races_.end(), c.picks);
            // Makes sure that each list reaches several pages past kFirstDeepPage; on a shorter
            // one the loop over deep pages would check little or nothing.
            ASSERT_GT(races, (kFirstDeepPage + 5) * kRacesPerPage);
            const std::string& deep = raceListSql(c.list, ListOrder::Fastest, PageDepth::Deep);
            const std::string& near = raceListSql(c.list, ListOrder::Fastest, PageDepth::Near);
            // Steps of 7 against pages of 5 start at each position within a page in turn: 0, 7,
            // 14, 21 and 28 leave 0, 2, 4, 1 and 3. The deep statement is thereby also tried at
            // small offsets.
            for (int64_t offset = 0; offset <= races + 1; offset += 7) {
                SCOPED_TRACE("offset " + std::to_string(offset));
                const auto walked = idsFrom(near, c.key, c.laps, offset, c.carType);
                ASSERT_EQ(idsFrom(deep, c.key, c.laps, offset, c.carType), walked);
                // Keeps two equally short answers from passing as equal. With 100 races, offset 98
                // must give two rows, and an offset past the end none.
                ASSERT_EQ(walked.size(), static_cast<size_t>(std::clamp<int64_t>(races - offset, 0, kRacesPerPage)));
            }
            // Goes one page past the last: with 12 races page 4 is still read, as 10 < 12, but
            // page 5 is not.
            for (int64_t page = kFirstDeepPage; (page - 2) * kRacesPerPage < races; ++page) {
                SCOPED_TRACE("page " + std::to_string(page));
                // The literal track 1 matches the key "1" of both track cases above.
                const RacePage got = c.list == RaceList::OfTrack || c.list == RaceList::OfTrackClass
                                         ? store_->racesOfTrack(1, c.laps, c.carType, page, ListOrder::Fastest)
                                         : store_->racesOfPlayer(c.key, c.laps, page, ListOrder::Fastest);
                std::vector<int64_t> ids;
                for (const auto& row : got.rows) ids.push_back(row.id);
                ASSERT_EQ(ids, idsFrom(near, c.key, c.laps, (page - 1) * kRacesPerPage, c.carType));
                if (!ids.empty()) {
                    EXPECT_EQ(got.total, races);
                }
            }
        }
    }

    void TearDown() override {
        // Only the connection that idsFrom opened is set. A skipped test has neither.
        if (sqlite_) sqlite3_close(sqlite_);
        if (postgres_) PQfinish(postgres_);
    }

    // Declared before store_ and so destroyed after it: the store closes its file before the
    // directory goes.
    TempDir temp_;
    sqlite3* sqlite_ = nullptr;
    PGconn* postgres_ = nullptr;
    std::string address_;
    std::unique_ptr<RaceStore> store_;
    std::vector<int64_t> accounts_;
    // The races the database should hold at this moment, in no order that matters, since
    // expectList sorts its own copy.
    std::vector<Race> races_;
};

TEST_P(RacePlaces, RemovedRacesLeaveNoGapInAnyList) {
    // The times repeat after 31 races, so race n and race n + 31 tie and the newer-first rule is
    // tested too.
    for (int n = 0; n < 60; ++n) publish(n % 3 + 1, n % 7 == 0 ? 3 : 10, n % 4 + 1, accounts_[n % 2], 60 + n * 13 % 31);
    expectEveryList();
    // A copy, because remove erases from races_ and would shift the positions used below.
    const std::vector<Race> published = races_;
    // The oldest and the newest race, and some between them, of several lists at once.
    for (size_t at : {size_t{0}, published.size() - 1, size_t{17}, size_t{18}, size_t{30}, size_t{7}}) remove(published[at].id);
    expectEveryList();
    // Races published after removals must continue the shortened lists, without a gap and without
    // sharing a place.
    for (int n = 0; n < 8; ++n) publish(n % 2 + 1, 10, 2, accounts_[1], 70 + n);
    expectEveryList();
}

TEST_P(RacePlaces, ManyRacesInsertedAndRemovedInOneStatement) {
    constexpr int kRaces = 1500;
    const std::string count = std::to_string(kRaces);
    const bool postgres = GetParam() == Backend::Postgres;
    // Both forms give a column n from 1 to the count; SQLite spells the series as a recursive
    // query.
    const std::string numbers = postgres ? "generate_series(1, " + count + ") AS s(n)"
                                         : "(WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < " + count +
                                               ") SELECT n FROM s)";
    exec("INSERT INTO races (id, track, num_laps, kart, car_type, account_id, timer, seconds, start_side, car_number, created) "
         "SELECT n, n % 3 + 1, CASE WHEN n % 5 = 0 THEN 3 ELSE 10 END, 1, n % 4 + 1, CASE WHEN n % 2 = 0 THEN " +
         std::to_string(accounts_[0]) + " ELSE " + std::to_string(accounts_[1]) +
         " END, CAST(60 + n * 37 % 97 AS TEXT), 60 + n * 37 % 97, 1, 7, " + (postgres ? "now()" : "0") + " FROM " + numbers +
         " ORDER BY n");
    // The ids were given by hand, so the sequence is moved to 1500 and the next published race
    // gets 1501.
    if (postgres) exec("SELECT setval(pg_get_serial_sequence('races', 'id'), " + count + ")");
    for (int64_t id = 1; id <= kRaces; ++id) races_.push_back(bulkRace(id, accounts_));
    expectEveryList();
    // Takes 266 races in one statement: 214 spread over the whole range and a block of 61
    // neighbours, with 9 in both. 1234 remain.
    exec("DELETE FROM races WHERE id % 7 = 3 OR id BETWEEN 700 AND 760");
    std::erase_if(races_, [](const Race& r) { return r.id % 7 == 3 || (r.id >= 700 && r.id <= 760); });
    expectEveryList();
    publish(2, 10, 3, accounts_[0], 61);
    expectEveryList();
}

// Race times that spread over hundredths and seconds, many equal ones, and stored times out of
// the published range at both ends, inserted in one statement, counted again by an upgrade, then
// some removed in one statement; lists long enough for deep pages.
TEST_P(RacePlaces, DeepFastestPagesAnswerWhatTheWalkFromTheStartAnswers) {
    // Enough for the shortest list checked, class 3 on track 1 with 10 laps, which gets 1386
    // races.
    constexpr int kRaces = 5200;
    const std::string count = std::to_string(kRaces);
    const bool postgres = GetParam() == Backend::Postgres;
    const std::string numbers = postgres ? "generate_series(1, " + count + ") AS s(n)"
                                         : "(WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < " + count +
                                               ") SELECT n FROM s)";
    // The first matching case wins, so n = 91, divisible by 13 and by 7, gets 61.005. The rest
    // fall on hundredths from 60.00 to 72.00; n = 1 gives 60 + 713 / 100.0 = 67.13. Times such as
    // 61.005 lie between two hundredths, and 61.995 lies just below a full second.
    const std::string seconds =
        "CASE WHEN n % 97 = 0 THEN 10000000 WHEN n % 89 = 0 THEN -3 WHEN n % 83 = 0 THEN 0 WHEN n % 13 = 0 THEN 61.005 "
        "WHEN n % 11 = 0 THEN 61.995 WHEN n % 7 = 0 THEN 62 ELSE 60 + (n * 7919 % 1201) / 100.0 END";
    exec("INSERT INTO races (id, track, num_laps, kart, car_type, account_id, timer, seconds, start_side, car_number, created) "
         "SELECT n, CASE WHEN n % 5 = 0 THEN 2 ELSE 1 END, CASE WHEN n % 9 = 0 THEN 3 ELSE 10 END, 1, n % 3 + 1, "
         "CASE WHEN n % 2 = 0 THEN " + std::to_string(accounts_[0]) + " ELSE " + std::to_string(accounts_[1]) + " END, CAST(" +
         seconds + " AS TEXT), " + seconds + ", 1, 7, " + (postgres ? "now()" : "0") + " FROM " + numbers + " ORDER BY n");
    if (postgres) exec("SELECT setval(pg_get_serial_sequence('races', 'id'), " + count + ")");
    // Their lists; the times are not needed here.
    for (int64_t n = 1; n <= kRaces; ++n)
        races_.push_back({n, n % 5 == 0 ? 2 : 1, n % 9 == 0 ? 3 : 10, static_cast<int>(n % 3 + 1), accounts_[n % 2], 0});
    // Works although races_ holds 0 for the times, because it uses that list for membership and
    // counts and takes the order from the near statement. expectEveryList would fail here on the
    // fastest order.
    expectDeepFastestLikeTheWalk();
    // A database of the version before the counts by time gets them at the next start.
    store_.reset();
    // PostgreSQL names a trigger together with its table; SQLite's DROP TRIGGER takes the name
    // alone.
    const std::string on = postgres ? " ON races" : "";
    exec("DROP TRIGGER races_timed" + on + "; DROP TRIGGER races_untimed" + on +
         "; DROP TABLE track_time_counts; DROP TABLE class_time_counts; DROP TABLE player_laps_time_counts;"
         " DROP TABLE player_time_counts");
    // Opening must rebuild the dropped tables from the races already stored, and set up the
    // triggers again so that the deletion and the publications below are counted.
    store_ = openRaceStore(address_, 2);
    exec("DELETE FROM races WHERE id % 17 = 1 OR id BETWEEN 300 AND 420");
    std::erase_if(races_, [](const Race& r) { return r.id % 17 == 1 || (r.id >= 300 && r.id <= 420); });
    // The times run from 61.99 to 62.015 in steps of 0.005, across a full second and both on and
    // between hundredths, where a race could be counted in the wrong group.
    for (int n = 0; n < 6; ++n) publish(1, 10, 3, accounts_[n % 2], 61.99 + n * 0.005);
    expectDeepFastestLikeTheWalk();
}

INSTANTIATE_TEST_SUITE_P(Storages, RacePlaces, testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const testing::TestParamInfo<Backend>& info) {
                             // Gives the tests readable names in place of numbers; GoogleTest
                             // requires them to be unique and made of plain letters, digits or
                             // underscores.
                             return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
