// What the game puts on the wire and how it reads the answers, without a network.
#include <gtest/gtest.h>

#include "network/base64.h"
#include "network/clean_name.h"
#include "network/race_list.h"
#include "network/race_service_wire.h"

namespace {

using namespace network;

// cleanName takes out the apostrophe, comma, double quote and slash and keeps every other byte
// given here, so "&", "=" and "+" must be escaped by formEncode. That works byte by byte with
// upper-case hex: the two-byte "ë" becomes %C3%AB, a space becomes %20 rather than "+", and "-_.~"
// stay as they are.
TEST(CleanNameTest, RemovesTheFourSeparatorsAndEncodesTheRest) {
    struct Case {
        std::string typed, clean, encoded;
    };
    const std::vector<Case> cases = {
        {"O'Neil, \"Jr\"/2", "ONeil Jr2", "ONeil%20Jr2"},
        {"a&b=c d", "a&b=c d", "a%26b%3Dc%20d"},
        {"Zo\xC3\xAB-_.~+%", "Zo\xC3\xAB-_.~+%", "Zo%C3%AB-_.~%2B%25"},
        {"',/\"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cleanName(c.typed), c.clean) << c.typed;
        EXPECT_EQ(formEncode(cleanName(c.typed)), c.encoded) << c.typed;
    }
    // An empty name is replaced by "Player" and 100 plus the account number, here 100 + 57 = 157;
    // it is a sum, not a "1" put before the id.
    EXPECT_EQ(storedPlayerName("", 57), "Player157");
    EXPECT_EQ(storedPlayerName("Joe", 57), "Joe");
}

TEST(RaceListTest, ReadsEntriesAndRefusesAnswersThatDoNotFit) {
    // An entry has eleven comma-separated fields. By position, those read back below are the race
    // id (1st), track (2nd), time (3rd), car (5th), start side (7th), player name (8th), total
    // (9th), car class (10th) and car number (11th).
    const std::string entry = "12,3,95.07,10,5,race12,2,Speedy Joe,11,1,7";
    struct Case {
        std::string body;
        // No value means the whole answer is refused, which differs from 0, a valid answer with no
        // races in it.
        std::optional<size_t> entries;
    };
    // A bad entry is dropped while a good one remains beside it, but an answer whose entries are
    // all bad is refused, and so is one with six entries. "NAN" is matched with its case. Exactly
    // one "\n" or "\r\n" is taken off the end; a second one, a lone "\r" or a space before it
    // makes the answer unfit.
    const std::vector<Case> cases = {
        {"NAN", 0},
        {entry, 1},
        {entry + "/", 1},  // a slash at the end adds no entry
        {"/" + entry, 1},
        {entry + "/" + entry + "/" + entry, 3},
        {"12,3,,10,5,race12,2,,11,1,7", 1},  // empty fields between commas stay fields
        {entry + "/" + entry + "/" + entry + "/" + entry + "/" + entry + "/" + entry, std::nullopt},
        {"12,3,95.07,10,5,race12,2,Speedy Joe,11,1", std::nullopt},
        {"12,11,95.07,10,5,race12,2,Joe,11,1,7", std::nullopt},       // no track 11
        {"12,../x,95.07,10,5,race12,2,Joe,11,1,7", std::nullopt},
        {"12,3,95.07,10,13,race12,2,Joe,11,1,7", std::nullopt},       // no car 13
        {"12,3,95.07,10,5,race12,2,Joe,eleven,1,7", std::nullopt},
        {"r1,3,95.07,10,5,race12,2,Joe,11,1,7", 1},  // a race id is any service's own text
        {"r 1,3,95.07,10,5,race12,2,Joe,11,1,7", std::nullopt},
        {",3,95.07,10,5,race12,2,Joe,11,1,7", std::nullopt},
        // An entry that breaks a rule is left out, not the page.
        {entry + "/12,11,95.07,10,5,race12,2,Joe,11,1,7/" + entry, 2},
        {"12,3,95.07,10,13,race12,2,Joe,11,1,7/" + entry, 1},
        {"12,3,95.07,10,5,race12,2,Jo\x1b[2Je,11,1,7", std::nullopt},             // a control character
        {"12,3,95.07,10,5,race12,2," + std::string(65, 'J') + ",11,1,7", std::nullopt},  // a name too long
        {"12,3,95.07\r\n,10,5,race12,2,Joe,11,1,7", std::nullopt},                      // a time to show
        {"12,3," + std::string(33, '9') + ",10,5,race12,2,Joe,11,1,7", std::nullopt},
        {"", std::nullopt},
        {"nan", std::nullopt},
        {"<html>Server error</html>", std::nullopt},
        {"NAN\n", 0},  // one line end after the answer, as many servers send it
        {"NAN\r\n", 0},
        {entry + "\n", 1},
        {entry + "/" + entry + "\r\n", 2},
        {"NAN\n\n", std::nullopt},
        {entry + "\n\n", std::nullopt},
        {entry + "\r", std::nullopt},
        {entry + " \n", std::nullopt},
        {"\n", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto list = parseRaceList(c.body);
        // This must be an ASSERT: the next lines read *c.entries, which holds a value only if both
        // sides agree.
        ASSERT_EQ(list.has_value(), c.entries.has_value()) << c.body;
        if (list) {
            EXPECT_EQ(list->entries.size(), *c.entries) << c.body;
        }
    }
    // The totals in these three entries are 11, 12 and 13. The third entry is dropped for its car
    // number, 100, where 99 in the second still passes, so its 13 must not reach the list and
    // entries[1] is the last one kept.
    const auto list = parseRaceList(entry + "/13,4,60,10,1,race13,1,Ann,12,4,99/14,4,60,10,1,race13,1,Ann,13,4,100");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->total, 12);  // from the last entry kept
    const RaceEntry& last = list->entries[1];
    EXPECT_EQ(last.raceId, "13");
    EXPECT_EQ(last.track, 4);
    EXPECT_EQ(last.time, "60");
    EXPECT_EQ(last.carId, 1);
    EXPECT_EQ(last.startSide, 1);
    EXPECT_EQ(last.playerName, "Ann");
    EXPECT_EQ(last.carClass, 4);
    EXPECT_EQ(last.carNumber, 99);
}

// A page holds five entries, and the last page is the total divided by five, rounded up: 10 gives
// 2, 11 gives 3. An empty list has last page 0, so page 1 has nothing after it.
TEST(RaceListTest, Paging) {
    struct Case {
        int64_t total, page, last;
        bool more;
    };
    for (const auto& c : std::vector<Case>{{10, 2, 2, false}, {11, 2, 3, true}, {5, 1, 1, false}, {6, 1, 2, true}, {0, 1, 0, false}}) {
        EXPECT_EQ(lastPage(c.total), c.last) << c.total;
        EXPECT_EQ(hasPageAfter(c.total, c.page), c.more) << c.total << " on page " << c.page;
    }
}

// Whole bodies are compared, so a renamed, missing or moved field fails here. Names are escaped
// inside the body functions; callers pass them plain.
TEST(RequestBodyTest, FieldsInOrder) {
    EXPECT_EQ(signupBody(0), "userid=0&game=User");
    EXPECT_EQ(updateNameBody(57, ""), "userid=57&game=User&username=");
    EXPECT_EQ(updateNameBody(57, "a&b=c"), "userid=57&game=User&username=a%26b%3Dc");
    // The arguments are car class, track and page. The 10 in CurrentTrack is the argument, while
    // the 10 in NumLaps is fixed by the function.
    EXPECT_EQ(getRacesBody(5, 10, 3), "CarType=5&CurrentTrack=10&NumLaps=10&Page=3");
    // A new search leaves NumLaps out and paging puts it between the name and the page; the two
    // forms differ in nothing else but the page asked for.
    EXPECT_EQ(searchRacesBody("Jo Jo", 3, SearchForm::NewSearch), "UserName=Jo%20Jo&Page=3&refresh=true");
    EXPECT_EQ(searchRacesBody("Jo Jo", 2, SearchForm::Paging), "UserName=Jo%20Jo&NumLaps=10&Page=2&refresh=true");
    // Fastest first is one more field at the end; newest first sends none.
    EXPECT_EQ(getRacesBody(5, 10, 3, ListOrder::Fastest), "CarType=5&CurrentTrack=10&NumLaps=10&Page=3&order=fastest");
    // Leaving the order out must mean the same as asking for newest first.
    EXPECT_EQ(getRacesBody(5, 10, 3, ListOrder::Newest), getRacesBody(5, 10, 3));
    EXPECT_EQ(searchRacesBody("Jo", 3, SearchForm::NewSearch, ListOrder::Fastest), "UserName=Jo&Page=3&refresh=true&order=fastest");
    EXPECT_EQ(searchRacesBody("Jo", 2, SearchForm::Paging, ListOrder::Fastest),
              "UserName=Jo&NumLaps=10&Page=2&refresh=true&order=fastest");

    // The values are positional: recording, user id, token, track, car, final time, side, car
    // class and car number. The token "tok" does not appear in the body, and side 1 goes out as
    // startside=2.
    PublishRequest race{"3.46,0,-90,/", 57, "tok", 3, 5, 95.07, 1, 2, 44};
    EXPECT_EQ(createBody(race),
              "image_file=My40NiwwLC05MCwv&image_filename=data.txt&game=Race&userid=57&track=3&numlaps=10&kart=5"
              "&timer=95.07&startside=2&cartype=2&carnumber=44&upgrades=none");
    // The two bytes give the six-bit groups 62, 63 and 60, which are "+", "/" and "8", and one "="
    // fills up the group of four.
    race.recording = "\xfb\xff";  // Base64 "+", "/" and "=" go unescaped
    race.sideId = 2;
    race.finalTime = 95;
    // The first 15 characters are "image_file=" (11) and the four Base64 characters.
    EXPECT_EQ(createBody(race).substr(0, 15), "image_file=+/8=");
    EXPECT_NE(createBody(race).find("&timer=95&startside=1&"), std::string::npos);
}

// Times are written with as few digits as read back to the same double: no trailing zeros, no
// decimal point for whole seconds, and 16 digits where the fraction needs them.
TEST(RequestBodyTest, NumbersInTheirShortestForm) {
    EXPECT_EQ(raceTimeText(95.07), "95.07");
    EXPECT_EQ(raceTimeText(300), "300");
    // The .0 keeps the division in floating point; 2852 / 30 in integers would be 95.
    EXPECT_EQ(raceTimeText(2852.0 / 30), "95.06666666666666");
    // Sides 1 and 2 are swapped on the wire, and 0 goes out as 1, like side 2.
    EXPECT_EQ(startSideFor(1), 2);
    EXPECT_EQ(startSideFor(2), 1);
    EXPECT_EQ(startSideFor(0), 1);
    // Three bytes make four characters. A single left-over byte gives two characters and "==", two
    // bytes give three characters and "=".
    EXPECT_EQ(encodeBase64(""), "");
    EXPECT_EQ(encodeBase64("M"), "TQ==");
    EXPECT_EQ(encodeBase64("Ma"), "TWE=");
    EXPECT_EQ(encodeBase64("Man"), "TWFu");
}

// The body of a sign-up answer is exactly "id,name", and the token is handed over apart from it.
// The id must be a number above 0; one field or three fields are refused.
TEST(AnswerTest, SignupAnswers) {
    const auto account = parseSignup("57,Player157", "abc123");
    ASSERT_TRUE(account);
    EXPECT_EQ(account->userId, 57);
    EXPECT_EQ(account->name, "Player157");
    EXPECT_EQ(account->token, "abc123");
    for (const std::string bad : {"0,Player100", "x,Player", "57", "57,a,b", "-5,Joe", "", ",Joe"})
        EXPECT_FALSE(parseSignup(bad, "abc123")) << bad;
    // A service that hands out no token: the account comes without one.
    const auto tokenless = parseSignup("57,Player157", "");
    ASSERT_TRUE(tokenless);
    EXPECT_EQ(tokenless->token, "");
    // An empty token is accepted but a malformed one, here with a space, refuses the whole account
    // rather than being dropped.
    EXPECT_FALSE(parseSignup("57,Player157", "bad token"));
    // Any answer is a publication; a whole number is the race's id.
    EXPECT_EQ(parsePublished("42").raceId, 42);
    EXPECT_FALSE(parsePublished("OK").raceId);
    EXPECT_FALSE(parsePublished("").raceId);
}

}  // namespace
