/*
 * Checks which player names are accepted, from plain and accented text to control characters,
 * malformed UTF-8, invisible characters and misplaced spaces. An empty name is allowed.
 */
#include "game/player_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NameCase {
    const char* what;
    std::string name;
    bool accepted;
};

TEST(PlayerName, TakesWellFormedTextAndRefusesWhatWouldBreakAList) {
    // The bytes C0 AF are an overlong form of "/", which a lax decoder would turn back into the
    // refused slash, and ED A0 80 encodes a surrogate, which UTF-8 does not permit. The length
    // cases sit on either side of the limit.
    const NameCase cases[] = {
        {"plain", "Ann", true},
        {"empty", "", true},
        {"letters with marks", "Zo\xc3\xab", true},
        {"four-byte character", "Ann\xf0\x9f\x8f\x81", true},
        {"longest", std::string(game::kLongestPlayerName, 'a'), true},
        {"one byte too long", std::string(game::kLongestPlayerName + 1, 'a'), false},
        {"comma", "A,nn", false},
        {"slash", "A/nn", false},
        {"quote", "A'nn", false},
        {"double quote", "A\"nn", false},
        {"escape", "Ann\x1b", false},
        {"delete", "Ann\x7f", false},
        {"C1 control", "Ann\xc2\x85", false},
        {"stray byte", "Ann\xff", false},
        {"cut-off sequence", "Ann\xe2\x82", false},
        {"overlong slash", "A\xc0\xafnn", false},
        {"surrogate", "A\xed\xa0\x80nn", false},
        {"space inside", "Ann Lee", true},
        {"right-to-left override", "\u202eAnn", false},
        {"right-to-left mark", "Ann\u200f", false},
        {"isolate", "\u2067Ann\u2069", false},
        {"zero-width space", "An\u200bn", false},
        {"soft hyphen", "An\u00adn", false},
        {"private use", "Ann\ue000", false},
        {"no-break space", "Ann\u00a0Lee", false},
        {"line separator", "Ann\u2028", false},
        {"a letter that draws nothing", "Ann\u2800", false},  // the race service refuses it too
        {"a Hangul filler", "\u3164", false},
        {"two spaces", "Ann  Lee", false},
        {"leading space", " Ann", false},
        {"trailing space", "Ann ", false},
    };
    // Uses EXPECT so that one wrong verdict does not hide those after it; the label tells which
    // name failed.
    for (const NameCase& c : cases) EXPECT_EQ(game::isPlayerName(c.name), c.accepted) << c.what;
}

}  // namespace
