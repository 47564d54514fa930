// Matching one index name against the query, street type and direction.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "street_search.h"
#include "table_helpers.h"

namespace {

// Position of a street type in the table, as the search computes it from the
// list selection.
int TypeIndex(const char* type_name)
{
    if (type_name == nullptr)
        return -1;
    const int row = tables::TypeIndex(type_name);
    if (row < 0)
        ADD_FAILURE() << "no street type " << type_name;
    return row;
}

struct Case {
    const char* name;
    const char* query;
    const char* type;  // null for any type
    const char* direction;
    int expected;
};

std::ostream& operator<<(std::ostream& out, const Case& c)
{
    return out << '"' << c.name << "\" query='" << c.query << "' type=" << (c.type ? c.type : "any") << " dir='"
               << c.direction << "' -> " << c.expected;
}

class CompareCases : public ::testing::TestWithParam<Case> {};

TEST_P(CompareCases, GivesTheExpectedAnswer)
{
    const Case& c = GetParam();
    // Copy the name into a buffer of its exact size, so that a read past its
    // end or before its start shows up under the sanitizers.
    std::vector<char> name(c.name, c.name + std::strlen(c.name) + 1);
    EXPECT_EQ(compare(name.data(), c.query, TypeIndex(c.type), c.direction), c.expected);
}

const Case kCases[] = {
    // Worked examples: base, the directions that pass, the types that match.
    {"ABBEY AVE.", "", "AVENUE", "", 0},
    {"ABBEY AVE.", "", nullptr, "N", 1},
    {"AIRPORT RD. S.", "", "ROAD", "", 0},
    {"AIRPORT RD. S.", "", "ROAD", "S", 0},
    {"AIRPORT RD. S.", "", nullptr, "N", 1},
    {"AIRPORT RD. S.", "", nullptr, "E", 1},
    {"AIRPORT RD. S.", "", nullptr, "W", 1},
    {"MARINE DR. S.W.", "", nullptr, "S", 1},
    {"MARINE DR. S.W.", "", nullptr, "W", 0},
    {"MARINE DR. S.W.", "", "DRIVE", "W", 1},
    {"MARINE DR. S.W.", "", "DRIVE", "", 1},
    {"BROADWAY, E.", "", nullptr, "E", 0},
    {"BROADWAY, E.", "", "WAY", "E", 1},
    {"BROADWAY, E.", "", "WAY", "", 1},
    {"BROADWAY E", "", "ROADWAY", "", 0},
    {"BROADWAY E", "", "WAY", "E", 0},
    {"THE HIGH ST.", "", "STREET", "", 0},
    {"BOLIVAR CR..", "", "CRESCENT", "", 0},
    {"GREENSIDE DR.W.", "", "DRIVE", "W", 0},
    {"GREENSIDE DR.W.", "", "DRIVE", "", 0},
    {"CEDAR PARK N.", "", "PARK", "N", 0},
    {"CRESCENT, THE", "", nullptr, "", 0},
    {"CRESCENT, THE", "", "CRESCENT", "", 1},
    {"CRESCENT, THE", "", "TERRACE", "", 1},
    // Case is ignored in the name test, not in the direction.
    {"ABBEY AVE.", "abbey", nullptr, "", 0},
    {"McGUIRE AVE.S.", "MCGUIRE", nullptr, "", 0},
    {"McGUIRE AVE.S.", "mcguire ave", "AVENUE", "S", 0},
    {"AIRPORT RD. S.", "", nullptr, "s", 1},
    {"RIVER RD. w", "", "ROAD", "", 1},  // a lower-case letter is no direction
    // The query is the start of the whole name, full stops and blanks included.
    {"HIGH ST.", "HIGH ", nullptr, "", 0},
    {"HIGHBURY ST.", "HIGH ", nullptr, "", 1},
    {"ABBEY AVE.", "ABBEY AVE.", nullptr, "", 0},
    {"ABBEY AVE.", "ABBEY AVE.X", nullptr, "", 1},
    {"ABBEY AVE.", "ABBEY AVE. AND A VERY LONG QUERY PAST THE NAME", nullptr, "", 1},
    // A leading article is skipped once, after the direct test fails.
    {"THE HIGH ST.", "HIGH", nullptr, "", 0},
    {"THE HIGH ST.", "THE", nullptr, "", 0},
    {"THE HIGH ST.", "the h", nullptr, "", 0},
    {"THE HIGH ST.", "ST", nullptr, "", 1},
    {"THEA DR.", "A DR.", nullptr, "", 1},
    {"THE", "", nullptr, "", 0},
    {"THE ", "X", nullptr, "", 1},
    // Two full stops: no direction passes, but the type still matches.
    {"PERRY ST..", "", "STREET", "", 0},
    {"PERRY ST..", "", nullptr, "S", 1},
    {"PERRY ST..", "", nullptr, "N", 1},
    // Type words are plain suffixes of the base, not whole words.
    {"MILLYARD", "", "ROAD", "", 0},
    {"THE BOULEVARD", "", "ROAD", "", 0},
    {"BROADWAY", "", "ROADWAY", "", 0},
    {"BARNET HWY.", "", "WAY", "", 0},
    {"ASTORIA CR.,CT.", "", "COURT", "", 0},
    {"ASTORIA CR.,CT.", "", "CRESCENT", "", 1},
    {"MAPLE LN.", "", "LANE", "", 0},
    {"MAPLE LN.", "", "LINE", "", 0},
    {"CORNERS", "", "CORNERS", "", 0},
    {"OAK", "", "BOULEVARD", "", 1},  // a word longer than the base
    {"OAK", "", "LANE", "", 1},
    // Short names: nothing before the first character is read.
    {"N", "", nullptr, "N", 1},
    {".N", "", nullptr, "N", 0},
    {"N.", "", nullptr, "", 0},
    {"A", "", "ALLEY", "", 1},
    {"AL", "", "ALLEY", "", 0},
    {"", "", nullptr, "", 0},
    {"", "A", nullptr, "", 1},
    {".", "", "ALLEY", "", 1},
    // Only the first character of the direction text counts.
    {"AIRPORT RD. S.", "", nullptr, "SOUTH", 0},
    // Everything blank: every name passes.
    {"CASTINGS, THE", "", nullptr, "", 0},
    {"252A CR.", "", nullptr, "", 0},
    // Windows-1252 bytes: compared as stored; accented capitals fold to small.
    {"BR\xF3L\x83 MS.", "br\xF3l", nullptr, "", 0},
    {"BR\xF3L\x83 MS.", "BR\xD3L", nullptr, "", 0},
    {"BR\xF3L\x83 MS.", "BROL", nullptr, "", 1},
    {"BR\xF3L\x83 MS.", "", "MEWS", "", 1},
};

INSTANTIATE_TEST_SUITE_P(Names, CompareCases, ::testing::ValuesIn(kCases));

TEST(Compare, NegativeTypeIndexMeansAnyAndIndexPastTheTableMatchesNothing)
{
    EXPECT_EQ(compare("ABBEY AVE.", "", -2, ""), 0);
    EXPECT_EQ(compare("ABBEY AVE.", "", -1, ""), 0);
    EXPECT_EQ(compare("ABBEY AVE.", "", TableRowCount(street_types), ""), 1);
    EXPECT_EQ(compare("ABBEY AVE.", "", 1 << 30, ""), 1);
}

TEST(Compare, LaneTriesEveryVariantInOrder)
{
    const int lane = TypeIndex("LANE");
    for (const char* name : {"X LANE", "X LANES", "X LN.", "X LANEWAY", "X LNWY."})
        EXPECT_EQ(compare(name, "", lane, ""), 0) << name;
    EXPECT_EQ(compare("X LNWAY", "", lane, ""), 1);
}

TEST(StreetMatches, CommunityIsAPrefixTestIgnoringCase)
{
    const StreetRecord record{"ABBEY AVE.", "BU", "28", "N-17"};
    struct {
        const char* community;
        bool expected;
    } cases[] = {{"", true}, {"BU", true}, {"bu", true}, {"B", true}, {"BE", false}, {"BUR", false}};
    for (const auto& c : cases) {
        const SearchCriteria criteria{"ABB", -1, "", c.community};
        EXPECT_EQ(StreetMatches(record, criteria), c.expected) << c.community;
    }
    const SearchCriteria wrong_name{"ABBOTT", -1, "", "BU"};
    EXPECT_FALSE(StreetMatches(record, wrong_name));
}

TEST(ForEachMatch, WalksToTheTerminatorInOrder)
{
    const StreetRecord index[] = {
        {"HIGH ST.", "VA", "1", "A-1"},       {"LOW ST.", "VA", "2", "A-2"},
        {"THE HIGH ST.", "BU", "3", "A-3"},   {"HIGH ST.", "VA", "1", "A-1"},
        {nullptr, nullptr, nullptr, nullptr}, {"HIGH ST.", "VA", "9", "Z-9"},  // past the end mark: never seen
    };
    std::vector<std::string> pages;
    ForEachMatch(index, SearchCriteria{"high", -1, "", ""}, [&](const StreetRecord& r) { pages.push_back(r.page); });
    EXPECT_EQ(pages, (std::vector<std::string>{"1", "3", "1"}));
    pages.clear();
    ForEachMatch(index, SearchCriteria{"", -1, "", ""}, [&](const StreetRecord& r) { pages.push_back(r.page); });
    EXPECT_EQ(pages, (std::vector<std::string>{"1", "2", "3", "1"}));
}

TEST(ForEachMatch, EmptyCriteriaTakeTheShortWayToTheSameRecords)
{
    // The walk skips matching when nothing is asked for; every record of the
    // index must still be one that matching itself lets through, and any
    // one criterion must send the walk the matching way.
    const SearchCriteria none{"", -1, "", ""};
    ASSERT_TRUE(MatchesEveryRecord(none));
    std::size_t walked = 0;
    ForEachMatch(streets, none, [&](const StreetRecord& r) {
        ++walked;
        EXPECT_TRUE(StreetMatches(r, none)) << r.name;
    });
    EXPECT_EQ(walked, std::size_t(tables::IndexSize()));
    for (const SearchCriteria& one : {SearchCriteria{"A", -1, "", ""}, SearchCriteria{"", 0, "", ""},
                                      SearchCriteria{"", -1, "N", ""}, SearchCriteria{"", -1, "", "BU"}})
        EXPECT_FALSE(MatchesEveryRecord(one));
}

}  // namespace
