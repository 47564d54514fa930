// Several lines read at once: an address block read as one address, a
// round read line by line with the pages to take for it, and the same
// pages as vellarin-lookup --address --pages finds for each line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "address_round.h"
#include "street_data.h"

namespace {

const AddressReader& Reader()
{
    static const AddressReader kReader(streets);
    return kReader;
}

std::vector<std::string> PlanNames(const AddressRound& round)
{
    std::vector<std::string> names;
    for (const PlannedPage& page : round.plan) {
        std::string name = PageName(page.page) + ":";
        for (const std::size_t line : page.queries)
            name += " " + std::to_string(line + 1);
        names.push_back(name);
    }
    return names;
}

}  // namespace

TEST(AddressRoundLines, SplitAtEveryLineEndWithoutBlanksOrBlankLines)
{
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"  \n\t\n", {}},
        {"HIGH", {"HIGH"}},
        {"HIGH\r\n", {"HIGH"}},
        {" a \r\n\r\n b\rc\nd\v\xA0"
         "e\xA0",
         {"a", "b", "c", "d", "e"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<std::string_view> got = TextLines(c.text);
        EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), c.lines);
    }
}

// Lines that together make one address, as on an envelope: read as one,
// the name line left off; a line that is one street on its own stays one.
TEST(StandInAddressRound, AnAddressBlockReadsAsOneAddress)
{
    const struct {
        const char* text;
        AddressRound::Kind kind;
        const char* read_as;
    } cases[] = {
        {"Unit 305\n1234 Kingsway\nBurnaby BC V5H 2B1", AddressRound::Kind::block,
         "KINGSWAY in Burnaby; the unit, the number, the province and the postal code left out"},
        {"Jo Smith\r\n#305-1234 Kingsway\r\nBurnaby BC V5H 2B1\r\n", AddressRound::Kind::block,
         "KINGSWAY in Burnaby; the unit, the number, the province and the postal code left out"},
        {"1234 Kingsway\nBurnaby", AddressRound::Kind::block, "KINGSWAY in Burnaby; the number left out"},
        {"  12 Inglis Rd, Surrey \n\n", AddressRound::Kind::line, "INGLIS RD. in Surrey; the number left out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const AddressRound round = ReadAddressRound(Reader(), c.text);
        EXPECT_EQ(round.kind, c.kind);
        ASSERT_EQ(round.lines.size(), 1u);
        EXPECT_EQ(DescribeReading(round.lines[0].reading), c.read_as);
        ASSERT_EQ(round.lines[0].streets.size(), 1u);
        EXPECT_EQ(round.plan.size(), 1u);
    }
}

// Lines that each hold a street are a round, read line by line, a miss
// kept with its reason; the pages are the fewest that hold every line that
// found one, and a crossing's page is where its streets meet.
TEST(StandInAddressRound, ARoundIsReadLineByLineWithItsPages)
{
    const AddressRound round = ReadAddressRound(Reader(),
                                                "12 Inglis Rd, Surrey\n"
                                                "1234 Kingsway, Burnaby\n"
                                                "Haig Ave/Buchanan St, North Vancouver\n"
                                                "33400 Lougheed Hwy, Mission BC\n"
                                                "Kingswyy St, Burnaby\n");
    ASSERT_EQ(round.kind, AddressRound::Kind::round);
    EXPECT_EQ(DescribeRound(round), "5 lines read one by one");
    ASSERT_EQ(round.lines.size(), 5u);
    EXPECT_EQ(round.lines[2].text, "Haig Ave/Buchanan St, North Vancouver");
    EXPECT_TRUE(round.lines[2].reading.IsCrossing());
    EXPECT_FALSE(round.lines[4].FoundStreets());
    EXPECT_EQ(DescribeRoundLine(round.lines[4]), DescribeReading(round.lines[4].reading));
    EXPECT_EQ(PlanNames(round), (std::vector<std::string>{"4: 3", "48: 2", "126: 1", "143: 4"}));
    EXPECT_EQ(DescribePlan(round), "pages to take: 4 for line 3; 48 for line 2; 126 for line 1; 143 for line 4");

    // Two lines that each hold a street are a round, not a block; a line
    // given twice is planned once.
    const AddressRound two = ReadAddressRound(Reader(),
                                              "1234 Kingsway, Burnaby\n4500 Balfour Ave, Vancouver\n"
                                              "1234 Kingsway, Burnaby");
    EXPECT_EQ(two.kind, AddressRound::Kind::round);
    EXPECT_EQ(PlanNames(two), (std::vector<std::string>{"48: 1", "50: 2"}));
}

TEST(AddressRound, PastTheMostLinesTheRestIsLeftToTheFileLookUp)
{
    std::string text;
    for (std::size_t i = 0; i < kMostRoundLines + 3; ++i)
        text += "1234 Kingsway, Burnaby\n";
    const AddressRound round = ReadAddressRound(Reader(), text);
    EXPECT_EQ(round.lines.size(), kMostRoundLines);
    EXPECT_EQ(round.lines_given, kMostRoundLines + 3);
    EXPECT_TRUE(round.LeftLinesOut());
    EXPECT_EQ(DescribeRound(round),
              "the first 50 of 53 lines read one by one; vellarin-lookup --file reads a list of any length");
    EXPECT_EQ(DescribePlan(ReadAddressRound(Reader(), "zzzz qqqq\nxxxx yyyy")), "no line found a street on a page");
}

// The filter a look-up chooses drops streets and their pages.
TEST(StandInAddressRound, TheFilterDropsStreetsAndTheirPages)
{
    const RoundLine all = ReadRoundLine(Reader(), "12 Inglis Rd");
    EXPECT_EQ(all.streets.size(), 3u);
    const RoundLine surrey = ReadRoundLine(Reader(), "12 Inglis Rd", [&all](const StreetRecord& record) {
        return std::string(record.community) == all.streets[0]->community;
    });
    ASSERT_EQ(surrey.streets.size(), 1u);
    EXPECT_EQ(surrey.pages, PagesOfStreet(surrey.reading, *surrey.streets[0]));
}
