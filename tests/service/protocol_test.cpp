// The race service's endpoints on the wire, against a real ct2-service process, on SQLite and on
// PostgreSQL alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <thread>

#include "tests/service/service_fixture.h"

namespace {

// Sends form bodies to the service and compares the plain-text answers field by field. A list
// comes back as entries joined by slashes, with fields joined by commas, or as NAN when empty; the
// helpers here turn that into vectors that tests index by position. Tests sign up accounts,
// publish recorded runs for them and then read lists, searches or downloads back. Expected totals
// and positions rely on no other races being on the track, and on the order in which a test
// publishes.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::stringstream in(text);
    // An empty field between separators is kept, but nothing follows a final separator: "a,,b"
    // gives three pieces and "a," gives one.
    std::string piece;
    while (std::getline(in, piece, separator)) pieces.push_back(piece);
    return pieces;
}

// For example "9,4/8,4" becomes two entries of two fields. NAN has to be caught first, since it
// would otherwise split into one entry with one field.
std::vector<std::vector<std::string>> entriesOf(const std::string& list) {
    std::vector<std::vector<std::string>> entries;
    if (list == "NAN") return entries;
    for (const auto& entry : split(list, '/')) entries.push_back(split(entry, ','));
    return entries;
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would never end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
    return text;
}

using ProtocolTest = ServiceTest;

TEST_P(ProtocolTest, SignupGivesANewAccountItsNameAndAToken) {
    const Account first = signup(), second = signup();
    // An account with id 7 is called Player107.
    EXPECT_EQ(first.name, "Player" + std::to_string(100 + first.id));
    EXPECT_EQ(second.id, first.id + 1);
    EXPECT_TRUE(std::regex_match(first.token, std::regex("[0-9a-f]{64}")));
    EXPECT_NE(first.token, second.token);
    EXPECT_TRUE(std::regex_match(wire_->post("signup.php", "userid=0&game=User").body, std::regex("[1-9][0-9]*,Player[0-9]+")));
}

TEST_P(ProtocolTest, RenameTakesFreeNamesAndRefusesTakenOnes) {
    const Account a = signup(), b = signup();
    struct Step {
        char who;
        std::string username;  // form-encoded; {A} and {B} stand for 100 + the account's id
        std::string answer;
    };
    // The steps run in order and build on each other: the second is refused only because the first
    // took the name, and the last two leave the names that the lists show below.
    const std::vector<Step> steps = {
        {'a', "Speedy%20Joe", "0"},
        {'b', "speedy%20JOE", "1"},          // names match without regard to letter case
        {'a', "Speedy%20Joe", "0"},          // one's own name again
        {'b', "Player{A}", "1"},             // another account's given name
        {'b', "Player999999", "1"},          // the given name of an account still to come
        {'b', "", "0"},                      // empty: back to the given name
        {'b', "player{B}", "0"},
        {'a', "a%26b%3Dc", "0"},             // "&" and "=" stay part of the name
        {'b', "%C3%89clair%20%2B1", "0"},
    };
    for (const auto& step : steps) {
        const Account& who = step.who == 'a' ? a : b;
        // The ids are known only after signup, so the placeholders are filled in here. With id 1,
        // Player{A} becomes Player101.
        std::string name = replaceAll(step.username, "{A}", std::to_string(100 + a.id));
        name = replaceAll(name, "{B}", std::to_string(100 + b.id));
        const WireAnswer answer =
            wire_->post("updatename.php", "userid=" + std::to_string(who.id) + "&game=User&username=" + name, who.token);
        EXPECT_EQ(answer.status, 200) << name;
        EXPECT_EQ(answer.body, step.answer) << step.who << " renamed to " << name;
    }
    // The races come after the renames, and b publishes last, so b's race heads the list. Field 7
    // is the player's name.
    publish(a, 2);
    publish(b, 2);
    const auto entries = entriesOf(getRaces(5, 2, 1).body);
    ASSERT_EQ(entries.size(), 2u);
    // The literal is in two parts because a hex escape takes in as many hex digits as follow, and
    // the "c" of "clair" is one.
    EXPECT_EQ(entries[0][7], "\xC3\x89" "clair +1");
    EXPECT_EQ(entries[1][7], "a&b=c");
}

TEST_P(ProtocolTest, ListsPageFiveRacesNewestFirstWithTheirTotal) {
    const Account a = signup();
    std::vector<long long> ids;
    // Car types 1 and 2 alternate, which gives five races each among the ten.
    for (int i = 0; i < 10; ++i) ids.push_back(publish(a, 4, i % 2 + 1));
    // A race on another track, which must not be counted in the totals for track 4.
    publish(a, 5);
    struct Case {
        int published;  // races on track 4 when asked
        int carType, page;
        size_t entries;
        std::string total;
    };
    const std::vector<Case> cases = {
        {10, 5, 1, 5, "10"}, {10, 5, 2, 5, "10"}, {10, 5, 3, 0, ""},  // total 10 on page 2: no page 3
        {10, 1, 1, 5, "5"},  {10, 2, 2, 0, ""},   {11, 5, 2, 5, "11"},  // total 11 on page 2: a page 3
        {11, 5, 3, 1, "11"},
    };
    // The cases are ordered by the number published, because races are only ever added. On
    // reaching the first case with 11, the loop publishes one more, of car type 3.
    for (const auto& c : cases) {
        while (static_cast<int>(ids.size()) < c.published) ids.push_back(publish(a, 4, 3));
        const WireAnswer answer = getRaces(c.carType, 4, c.page);
        const auto entries = entriesOf(answer.body);
        ASSERT_EQ(entries.size(), c.entries) << answer.body;
        if (c.entries == 0) {
            EXPECT_EQ(answer.body, "NAN");
        }
        for (const auto& entry : entries) {
            ASSERT_EQ(entry.size(), 11u) << answer.body;
            EXPECT_EQ(entry[8], c.total);
            EXPECT_EQ(entry[1], "4");
            // Car type 5 in the request lists races of every type, so the entry's own type is
            // compared only for the others.
            if (c.carType != 5) {
                EXPECT_EQ(entry[9], std::to_string(c.carType));
            }
        }
    }
    // The newest race opens page 1. With 11 races the pages hold 5, 5 and 1, so the oldest stands
    // alone on page 3.
    EXPECT_EQ(entriesOf(getRaces(5, 4, 1).body)[0][0], std::to_string(ids.back()));
    EXPECT_EQ(entriesOf(getRaces(5, 4, 3).body)[0][0], std::to_string(ids.front()));
    EXPECT_EQ(getRaces(5, 9, 1).body, "NAN");
}

TEST_P(ProtocolTest, FastestFirstListsByRaceTimeWithTiesNewerFirstPageByPage) {
    const Account a = signup(), b = signup();
    wire_->post("updatename.php", "userid=" + std::to_string(a.id) + "&game=User&username=Quick", a.token);
    struct Race {
        long long id;
        double seconds;
        int carType;
        std::string timer;
    };
    // Kept in the order of publishing, which later steps use: the last element is b's race until
    // it is removed.
    std::vector<Race> races;
    // Each class from each start side is a run of its own length; two of them published twice tie.
    const std::vector<std::pair<int, int>> runs = {{1, 1}, {2, 1}, {1, 2}, {3, 1}, {2, 2}, {4, 1}, {3, 2}, {4, 2}, {1, 1}, {2, 2}};
    // The pairs {1, 1} and {2, 2} occur twice and reuse the same recorded run, so their times are
    // equal and only the id can order them.
    for (const auto& [carType, side] : runs) {
        const race::PublishableRun& run = race::publishableRun(6, carType, side);
        const std::string body = "image_file=" + encode(run.recording) + "&image_filename=data.txt&game=Race&userid=" +
                                 std::to_string(a.id) + "&track=6&numlaps=10&kart=12&timer=" + run.timer +
                                 "&startside=" + std::to_string(side) + "&cartype=" + std::to_string(carType) + "&carnumber=7";
        const WireAnswer created = wire_->post("create.php", body, a.token);
        ASSERT_EQ(created.status, 200) << created.body;
        races.push_back({std::stoll(created.body), std::stod(run.timer), carType, run.timer});
    }
    publish(b, 6);  // another player's race, in the track list only
    const std::string otherTime = race::publishableRun(6, 1).timer;
    races.push_back({0, std::stod(otherTime), 1, otherTime});
    // The id is read back from the list: b's race is the newest on the track and so the first
    // entry of page 1.
    races.back().id = std::stoll(entriesOf(getRaces(5, 6, 1).body)[0][0]);
    // The list is passed by value, so sorting leaves the order of publishing in races untouched.
    // Equal timer texts convert to equal doubles, so the exact comparison recognizes ties, and
    // then the higher id goes first.
    auto fastest = [](std::vector<Race> list) {
        std::stable_sort(list.begin(), list.end(), [](const Race& x, const Race& y) {
            return x.seconds != y.seconds ? x.seconds < y.seconds : x.id > y.id;
        });
        return list;
    };
    // Asks for page after page until NAN and joins the entries, so that a race missing, repeated
    // or out of order at a page boundary shows up in the comparison. Eleven races take three
    // pages, and the fourth answers NAN.
    auto pagesOf = [&](const std::string& endpoint, const std::string& query, size_t expectedTotal) {
        std::vector<std::pair<std::string, std::string>> shown;  // id, time
        for (int page = 1;; ++page) {
            const WireAnswer answer = wire_->post(endpoint, query + "&Page=" + std::to_string(page) + "&order=fastest");
            EXPECT_EQ(answer.status, 200) << answer.body;
            if (answer.body == "NAN") break;
            const auto entries = entriesOf(answer.body);
            EXPECT_LE(entries.size(), 5u);
            for (const auto& entry : entries) {
                EXPECT_EQ(entry[8], std::to_string(expectedTotal)) << query;
                shown.emplace_back(entry[0], entry[2]);
            }
            // Ends the loop if the service never answers NAN.
            if (page > 10) break;
        }
        return shown;
    };
    auto expectedOf = [](const std::vector<Race>& list) {
        std::vector<std::pair<std::string, std::string>> ids;
        for (const auto& race : list) ids.emplace_back(std::to_string(race.id), race.timer);
        return ids;
    };

    // All eleven races, b's included, have to appear with the right id and time in exactly this
    // order.
    EXPECT_EQ(pagesOf("getraces.php", "CarType=5&CurrentTrack=6&NumLaps=10", races.size()), expectedOf(fastest(races)));
    std::vector<Race> midgets;
    for (const auto& race : races)
        if (race.carType == 1) midgets.push_back(race);
    EXPECT_EQ(pagesOf("getraces.php", "CarType=1&CurrentTrack=6&NumLaps=10", midgets.size()), expectedOf(fastest(midgets)));
    // The search is by a's name, so b's race has to leave the expected list; a's ten remain.
    races.pop_back();  // b's race
    EXPECT_EQ(pagesOf("searchraces.php", "UserName=quick&NumLaps=10&refresh=true", races.size()), expectedOf(fastest(races)));

    // Without the field, or asking for it, the newest come first as always.
    const std::string newest = getRaces(5, 6, 1).body;
    // Entry 0 is b's race, the last published. Entry 1 is a's last one, which is the back of races
    // now that b's was removed.
    EXPECT_EQ(entriesOf(newest)[1][0], std::to_string(races.back().id));
    EXPECT_EQ(wire_->post("getraces.php", "CarType=5&CurrentTrack=6&NumLaps=10&Page=1&order=newest").body, newest);
    EXPECT_EQ(wire_->post("getraces.php", "CarType=5&CurrentTrack=6&NumLaps=10&Page=1&order=slowest").status, 400);
}

TEST_P(ProtocolTest, SearchFindsAPlayersRacesByNameInAnyLetterCase) {
    const Account a = signup(), b = signup();
    wire_->post("updatename.php", "userid=" + std::to_string(a.id) + "&game=User&username=Speedy%20Joe", a.token);
    // One race on each of six tracks: a search is not tied to a track, and six races fill one page
    // of five and leave one for the second.
    for (int track = 1; track <= 6; ++track) publish(a, track);
    publish(b, 1);
    struct Case {
        std::string body;
        size_t entries;
        std::string total;
    };
    // Besides letter case, the cases show that part of a name or an empty name finds nothing, that
    // NumLaps may be left out, and that a line end after the body does not become part of the last
    // field.
    const std::vector<Case> cases = {
        {"UserName=speedy%20joe&Page=1&refresh=true", 5, "6"},
        {"UserName=SPEEDY%20JOE&NumLaps=10&Page=2&refresh=true", 1, "6"},
        {"UserName=Speedy%20Joe&NumLaps=10&Page=3&refresh=true", 0, ""},
        {"UserName=Speedy&Page=1&refresh=true", 0, ""},
        {"UserName=&Page=1&refresh=true", 0, ""},
        {"UserName=Player" + std::to_string(100 + b.id) + "&Page=1&refresh=true", 1, "1"},
        {"UserName=speedy%20joe&Page=1&refresh=true\n", 5, "6"},  // one line end after the body
        {"UserName=speedy%20joe&Page=1&refresh=true\r\n", 5, "6"},
    };
    for (const auto& c : cases) {
        const WireAnswer answer = wire_->post("searchraces.php", c.body);
        EXPECT_EQ(answer.status, 200);
        const auto entries = entriesOf(answer.body);
        ASSERT_EQ(entries.size(), c.entries) << c.body << " -> " << answer.body;
        for (const auto& entry : entries) EXPECT_EQ(entry[8], c.total);
    }
    // Track 6 was published last, so it comes first in the search.
    EXPECT_EQ(entriesOf(wire_->post("searchraces.php", "UserName=speedy%20joe&Page=1&refresh=true").body)[0][1], "6");
}

TEST_P(ProtocolTest, CreateKeepsTheRaceAndDownloadGivesBackItsRecording) {
    const Account a = signup();
    const race::PublishableRun& run = race::publishableRun(3, 2);
    const WireAnswer created = wire_->post("create.php", createBody(a, 3, 2), a.token);
    ASSERT_EQ(created.status, 200) << created.body;
    const std::string id = created.body;

    const auto entries = entriesOf(getRaces(2, 3, 1).body);
    ASSERT_EQ(entries.size(), 1u);
    // The whole entry is compared, so a field that moves or changes its form fails here. Field 7
    // is the player's name, 8 the total, which is 1 for this single race, and 9 the car type.
    const std::vector<std::string> expected = {id, "3", run.timer, "10", "12", "race" + id, "2", a.name, "1", "2", "7"};
    EXPECT_EQ(entries[0], expected);

    const WireAnswer downloaded = wire_->get("/cindertrack2/download.php?RaceID=" + id);
    EXPECT_EQ(downloaded.status, 200);
    // The recording must come back byte for byte as it was before it was encoded for the upload.
    EXPECT_EQ(downloaded.body, run.recording);
    // No race was published after this one, so the next id does not exist.
    EXPECT_EQ(wire_->get("/cindertrack2/download.php?RaceID=" + std::to_string(std::stoll(id) + 1)).status, 404);
}

TEST_P(ProtocolTest, ConcurrentWritesAllLandAndANameGoesToOneAccountOnly) {
    constexpr int kPlayers = 24, kRacesEach = 8;
    std::vector<Account> accounts;
    std::vector<std::string> bodies;  // made here: the recorded run is made once, not by every thread at once
    for (int i = 0; i < kPlayers; ++i) {
        accounts.push_back(signup());
        bodies.push_back(createBody(accounts.back(), 8));
    }
    // Both vectors have their full size before the threads start, and each thread writes only to
    // its own index. No lock is needed, and the main thread reads them after the join.
    std::vector<std::string> renamed(kPlayers);
    std::vector<int> published(kPlayers, 0);
    std::vector<std::thread> players;
    for (int i = 0; i < kPlayers; ++i) {
        players.emplace_back([&, i] {
            // Each player uses a connection of its own rather than sharing the fixture's.
            Wire wire(service_->port());
            const Account& me = accounts[static_cast<size_t>(i)];
            renamed[static_cast<size_t>(i)] =
                wire.post("updatename.php", "userid=" + std::to_string(me.id) + "&game=User&username=Same", me.token).body;
            for (int race = 0; race < kRacesEach; ++race)
                published[static_cast<size_t>(i)] += wire.post("create.php", bodies[static_cast<size_t>(i)], me.token).status == 200;
        });
    }
    for (auto& player : players) player.join();
    // All 24 ask for the same name at about the same time. Exactly one may get it, and the other
    // 23 must be told that it is taken, not given an error.
    EXPECT_EQ(std::count(renamed.begin(), renamed.end(), "0"), 1);
    EXPECT_EQ(std::count(renamed.begin(), renamed.end(), "1"), kPlayers - 1);
    // Counts the players whose 8 uploads were all answered with 200.
    EXPECT_EQ(std::count(published.begin(), published.end(), kRacesEach), kPlayers);
    // The total in the list must be 24 * 8 = 192, so a race that was reported as created but not
    // kept would show here.
    EXPECT_EQ(entriesOf(getRaces(5, 8, 1).body)[0][8], std::to_string(kPlayers * kRacesEach));
}

// Runs each of the tests above once on SQLite and once on PostgreSQL, with the same expected
// answers for both.
INSTANTIATE_TEST_SUITE_P(Backends, ProtocolTest, testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

}  // namespace
