// The whitespace rule of a street name query, which the window and the
// terminal tool both apply before they search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "street_data.h"
#include "street_rules.h"
#include "street_search.h"

namespace {

std::vector<const StreetRecord*> Matches(const std::string& query)
{
    const SearchCriteria criteria{query.c_str(), -1, "", ""};
    std::vector<const StreetRecord*> found;
    ForEachMatch(streets, criteria, [&found](const StreetRecord& record) { found.push_back(&record); });
    return found;
}

struct Case {
    const char* what;
    const char* typed;
    const char* query;
};

const Case kCases[] = {
    {"nothing to take out", "HIGH ST.", "HIGH ST."},
    {"copied with its line end", "HIGH ST.\n", "HIGH ST."},
    {"copied with a CR LF", "HIGH ST.\r\n", "HIGH ST."},
    {"several line ends at the end", "HIGH ST.\r\n\n\r", "HIGH ST."},
    {"blanks after the line end", "HIGH\r\n ", "HIGH"},
    {"the next line's indent and a blank line", "HIGH\n\t \r\n  \n", "HIGH"},
    {"a typed space, then a line end and blanks", "HIGH \n  ", "HIGH "},
    {"a line end inside, blanks after the last", "THE\nHIGH\n ", "THE HIGH"},
    {"leading spaces", "  high", "high"},
    {"leading tabs and line ends", "\t\r\n \thigh", "high"},
    {"tab inside", "high\tst", "high st"},
    {"line end inside", "THE\nHIGH", "THE HIGH"},
    {"CR LF inside is one space", "THE\r\nHIGH", "THE HIGH"},
    {"lone CR inside", "THE\rHIGH", "THE HIGH"},
    {"typed trailing space stays", "HIGH ", "HIGH "},
    {"trailing space before a line end stays", "HIGH \n", "HIGH "},
    {"trailing tab becomes a space", "HIGH\t", "HIGH "},
    {"spaces inside stay", "THE  HIGH", "THE  HIGH"},
    {"only whitespace", " \t\r\n", ""},
    {"empty", "", ""},
    {"bytes above 127 kept", "\xA0 BR\xD3L\n", "\xA0 BR\xD3L"},
};

TEST(QueryWhitespace, StrayBlanksAndLineEndsAreTakenOut)
{
    for (const Case& c : kCases)
        EXPECT_EQ(QueryWithoutStrayWhitespace(c.typed), c.query) << c.what;
}

// Each query finds what its clean form finds, and the clean forms of the
// shipped index's HIGH streets find something.
TEST(QueryWhitespace, AQueryFindsWhatItsCleanFormFinds)
{
    const struct {
        const char* typed;
        const char* clean;
    } cases[] = {{"HIGH ST.\n", "HIGH ST."},       {"  high", "high"},    {"high\tst", "high st"},
                 {"\r\nTHE HIGH\r\n", "THE HIGH"}, {"HIGH\r\n ", "HIGH"}, {"HIGH \r\n\t", "HIGH "}};
    for (const auto& c : cases) {
        const std::vector<const StreetRecord*> clean = Matches(c.clean);
        EXPECT_FALSE(clean.empty()) << c.clean;
        EXPECT_EQ(Matches(QueryWithoutStrayWhitespace(c.typed)), clean) << c.typed;
    }
}

TEST(QueryWhitespace, TypedTrailingSpaceStillAsksForTheWholeWord)
{
    const std::vector<const StreetRecord*> word = Matches(QueryWithoutStrayWhitespace("HIGH "));
    const std::vector<const StreetRecord*> start = Matches("HIGH");
    ASSERT_FALSE(word.empty());
    EXPECT_LT(word.size(), start.size());
    for (const StreetRecord* record : word)
        EXPECT_EQ(std::string(record->name).find("HIGHBURY"), std::string::npos) << record->name;
}

}  // namespace
