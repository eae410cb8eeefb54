/*
 * Pins down three text helpers by example: comma grouping of numbers and numeric text, splitting
 * on a one-character separator, and ordinal place labels.
 */
#include "game/text_functions.h"

#include <gtest/gtest.h>

using game::comma_value;
using game::splitit;

TEST(CommaValue, GroupsWholePartInThrees) {
    struct Case {
        double number;
        const char* text;
    };
    // The minus sign does not count as a digit: -999 stays without a comma, while -4000 becomes
    // -4,000.
    for (const Case& c : {Case{0, "0"}, {950, "950"}, {999, "999"}, {1000, "1,000"}, {4000, "4,000"},
                          {20000, "20,000"}, {1000000, "1,000,000"}, {-4000, "-4,000"}, {-999, "-999"},
                          {1234.5, "1,234.5"}, {123456789, "123,456,789"}})
        EXPECT_EQ(comma_value(c.number), c.text) << c.number;
}

TEST(CommaValue, TextKeepsItsDecimalPart) {
    EXPECT_EQ(comma_value(std::string("12345.678")), "12,345.678");
    EXPECT_EQ(comma_value(std::string("-1000")), "-1,000");
    // Empty text stays empty and does not turn into 0.
    EXPECT_EQ(comma_value(std::string("")), "");
}

TEST(Splitit, FieldsFollowTheSeparatorRules) {
    using Fields = std::vector<std::string>;
    struct Case {
        const char* text;
        char separator;
        Fields fields;
    };
    // The rules combine in ",,": the empty field before the first comma is dropped, the one
    // between the commas stays and nothing follows the last, leaving one empty field. In the last
    // row the closing slash comes out as a field of its own.
    for (const Case& c : {
             Case{"1,2,3", ',', {"1", "2", "3"}},
             {",1,2", ',', {"1", "2"}},       // an empty first field is dropped
             {"1,,2", ',', {"1", "", "2"}},   // empty fields between separators stay
             {"1,2,", ',', {"1", "2"}},       // nothing after the last separator: no last field
             {"", ',', {}},
             {"abc", ',', {"abc"}},
             {",", ',', {}},
             {",,", ',', {""}},
             {"a,b/c,d", '/', {"a,b", "c,d"}},
             {"3.46,0,-90,/", ',', {"3.46", "0", "-90", "/"}},
         })
        EXPECT_EQ(splitit(c.text, c.separator), c.fields) << '"' << c.text << '"';
}

TEST(PlaceLabel, OrdinalSuffixes) {
    EXPECT_EQ(game::placeLabel(1), "1st");
    EXPECT_EQ(game::placeLabel(2), "2nd");
    EXPECT_EQ(game::placeLabel(3), "3rd");
    EXPECT_EQ(game::placeLabel(4), "4th");
    EXPECT_EQ(game::placeLabel(10), "10th");
}
