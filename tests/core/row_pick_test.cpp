// A row of a table as a person types it: the row a list chooses for a typed
// word, and how vellarin-lookup reads the same word after -t or -c.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "row_pick.h"
#include "word_tables.h"

namespace {

using Outcome = RowPick::Outcome;

struct TypedCase {
    const WordTable& table;
    const char* typed;
    const char* listed;  // the row a list chooses, by name; null for none
    Outcome outcome;     // what the terminal tool makes of the word
    std::vector<std::string> rows;
};

std::ostream& operator<<(std::ostream& out, const TypedCase& c) { return out << '\'' << c.typed << '\''; }

std::vector<std::string> NamesOf(const WordTable& table, const std::vector<int>& rows)
{
    std::vector<std::string> names;
    for (const int row : rows)
        names.push_back(table[static_cast<std::size_t>(row)].name);
    return names;
}

class TypedWords : public ::testing::TestWithParam<TypedCase> {};

// The list chooses what the tool finds, or the first of what the tool calls
// ambiguous; a repeated letter steps through the list, which the tool has
// no use for.
TEST_P(TypedWords, ChooseTheRowTheToolReads)
{
    const TypedCase& c = GetParam();
    const int listed = RowForTypedWord(c.table, c.typed);
    if (c.listed == nullptr)
        EXPECT_EQ(listed, -1);
    else
        EXPECT_EQ(listed >= 0 ? c.table[static_cast<std::size_t>(listed)].name : "(none)", c.listed);
    const RowPick pick = PickRow(c.table, c.typed);
    EXPECT_EQ(pick.outcome, c.outcome);
    EXPECT_EQ(NamesOf(c.table, pick.rows), c.rows);
}

const WordTable& kTypes = StreetTypeWordTable();
const WordTable& kCommunities = CommunityWordTable();

const TypedCase kTypeCases[] = {
    // A whole name or variant, case ignored; a variant of two types is the first's.
    {kTypes, "ROAD", "ROAD", Outcome::found, {"ROAD"}},
    {kTypes, "rd", "ROAD", Outcome::found, {"ROAD"}},
    {kTypes, "Rd", "ROAD", Outcome::found, {"ROAD"}},
    {kTypes, "ave", "AVENUE", Outcome::found, {"AVENUE"}},
    {kTypes, "cres", "CRESCENT", Outcome::found, {"CRESCENT"}},
    {kTypes, "st", "STREET", Outcome::found, {"STREET"}},
    {kTypes, "Courtway", "COURT", Outcome::found, {"COURT"}},
    {kTypes, "ln", "LANE", Outcome::found, {"LANE"}},
    {kTypes, "LINE", "LINE", Outcome::found, {"LINE"}},
    {kTypes, "cl", "CIRCLE", Outcome::found, {"CIRCLE"}},
    // The whole name wins over a longer name it starts.
    {kTypes, "path", "PATH", Outcome::found, {"PATH"}},
    {kTypes, "road", "ROAD", Outcome::found, {"ROAD"}},
    // A start of the names: one row, or the first of several.
    {kTypes, "boul", "BOULEVARD", Outcome::found, {"BOULEVARD"}},
    {kTypes, "str", "STREET", Outcome::found, {"STREET"}},
    {kTypes, "pa", "PARK", Outcome::ambiguous, {"PARK", "PASS", "PATH", "PATHWAY"}},
    {kTypes, "s", "SIDEROAD", Outcome::ambiguous, {"SIDEROAD", "SQUARE", "STREET"}},
    // A start of the variants, after the names.
    {kTypes, "rdw", "ROADWAY", Outcome::found, {"ROADWAY"}},
    {kTypes, "gd", "GARDENS", Outcome::found, {"GARDENS"}},  // two variants of one row
    {kTypes, "lnw", "LANE", Outcome::found, {"LANE"}},
    // A letter typed again steps through the names it starts, going round.
    {kTypes, "ss", "SQUARE", Outcome::unknown, {}},
    {kTypes, "sss", "STREET", Outcome::unknown, {}},
    {kTypes, "ssss", "SIDEROAD", Outcome::unknown, {}},
    {kTypes, "sS", "SQUARE", Outcome::unknown, {}},
    // Nothing fits.
    {kTypes, "STREETS", nullptr, Outcome::unknown, {}},
    {kTypes, "x", nullptr, Outcome::unknown, {}},
    {kTypes, "xx", nullptr, Outcome::unknown, {}},
    {kTypes, "", nullptr, Outcome::unknown, {}},
};

const TypedCase kCommunityCases[] = {
    // A whole code or name; the code wins over a name it starts.
    {kCommunities, "bu", "Burnaby", Outcome::found, {"Burnaby"}},
    {kCommunities, "BURNABY", "Burnaby", Outcome::found, {"Burnaby"}},
    {kCommunities, "nvd", "N. Vancouver Dist.", Outcome::found, {"N. Vancouver Dist."}},
    {kCommunities, "la", "Ladner", Outcome::found, {"Ladner"}},
    {kCommunities, "Coquitlam", "Coquitlam", Outcome::found, {"Coquitlam"}},  // though Port Coquitlam holds it
    // A start of the names.
    {kCommunities, "richm", "Richmond", Outcome::found, {"Richmond"}},
    {kCommunities, "RICHM", "Richmond", Outcome::found, {"Richmond"}},
    {kCommunities, "b", "Belcarra", Outcome::ambiguous, {"Belcarra", "Burnaby"}},
    {kCommunities, "west", "West Vancouver", Outcome::found, {"West Vancouver"}},
    {kCommunities, "lan", "Langley", Outcome::found, {"Langley"}},
    {kCommunities, "n. vancouver d", "N. Vancouver Dist.", Outcome::found, {"N. Vancouver Dist."}},
    // A name people use for two communities: both, the list the first.
    {kCommunities, "n. vancouver", "N. Vancouver City", Outcome::found, {"N. Vancouver City", "N. Vancouver Dist."}},
    {kCommunities, "Port", "Port Coquitlam", Outcome::ambiguous, {"Port Coquitlam", "Port Moody"}},
    {kCommunities,
     "n",
     "New Westminster",
     Outcome::ambiguous,
     {"New Westminster", "N. Vancouver City", "N. Vancouver Dist."}},
    // A start of the codes.
    {kCommunities, "p.", "Pitt Meadows", Outcome::found, {"Pitt Meadows"}},
    {kCommunities, "ub", "University of BC", Outcome::found, {"University of BC"}},
    {kCommunities, "nv", "N. Vancouver City", Outcome::ambiguous, {"N. Vancouver City", "N. Vancouver Dist."}},
    // Every typed word a word of the name, or abbreviated in it.
    {kCommunities, "north", "N. Vancouver City", Outcome::ambiguous, {"N. Vancouver City", "N. Vancouver Dist."}},
    {kCommunities, "North Vancouver", "N. Vancouver City", Outcome::found, {"N. Vancouver City", "N. Vancouver Dist."}},
    {kCommunities, "north van", "N. Vancouver City", Outcome::found, {"N. Vancouver City", "N. Vancouver Dist."}},
    // The names people use for one community, before any start of a name.
    {kCommunities, "poco", "Port Coquitlam", Outcome::found, {"Port Coquitlam"}},
    {kCommunities, "PoMo", "Port Moody", Outcome::found, {"Port Moody"}},
    {kCommunities, "new west", "New Westminster", Outcome::found, {"New Westminster"}},
    {kCommunities, "west van", "West Vancouver", Outcome::found, {"West Vancouver"}},
    {kCommunities, "van", "Vancouver", Outcome::found, {"Vancouver"}},
    {kCommunities, "north van dist", "N. Vancouver Dist.", Outcome::found, {"N. Vancouver Dist."}},
    {kCommunities, "moody", "Port Moody", Outcome::found, {"Port Moody"}},
    {kCommunities, "westm", "New Westminster", Outcome::found, {"New Westminster"}},
    {kCommunities, "city", "N. Vancouver City", Outcome::found, {"N. Vancouver City"}},
    {kCommunities, "bc", "University of BC", Outcome::found, {"University of BC"}},
    {kCommunities, "dist", "Fraser Valley Dist.", Outcome::ambiguous, {"Fraser Valley Dist.", "N. Vancouver Dist."}},
    // A repeated letter steps through the names before the words are tried;
    // the tool reads it as a word, which "nnn" is not ("N." is North).
    {kCommunities, "bb", "Burnaby", Outcome::unknown, {}},
    {kCommunities, "bbb", "Belcarra", Outcome::unknown, {}},
    {kCommunities, "nnn", "N. Vancouver Dist.", Outcome::unknown, {}},
    // Nothing fits.
    {kCommunities, "q", nullptr, Outcome::unknown, {}},
    {kCommunities, "richmondx", nullptr, Outcome::unknown, {}},
    {kCommunities, "north burnaby", nullptr, Outcome::unknown, {}},  // one word each: no row has both
    // A word only shares an abbreviation when it starts the word shortened.
    {kCommunities, "nonsense", nullptr, Outcome::unknown, {}},
    {kCommunities, "newton", nullptr, Outcome::unknown, {}},
    {kCommunities, "distance", nullptr, Outcome::unknown, {}},
    {kCommunities, ".", nullptr, Outcome::unknown, {}},
    {kCommunities, "", nullptr, Outcome::unknown, {}},
};

INSTANTIATE_TEST_SUITE_P(StreetTypes, TypedWords, ::testing::ValuesIn(kTypeCases));
INSTANTIATE_TEST_SUITE_P(Communities, TypedWords, ::testing::ValuesIn(kCommunityCases));

// Any table the window lists, such as its direction letters; case folds as
// the index's code page folds it, past ASCII too.
TEST(TypedWordsOfAnyTable, FoldWindows1252)
{
    const WordTable table = {{"N", {"N"}}, {"\xC9\x43OLE", {"SC"}}, {"\xC9TANG", {}}, {"W", {"W"}}};
    EXPECT_EQ(RowForTypedWord(table, "w"), 3);
    EXPECT_EQ(RowForTypedWord(table, "\xE9t"), 2);
    EXPECT_EQ(RowForTypedWord(table, "\xE9\xC9"), 2);  // É typed again: the second row it starts
    EXPECT_EQ(RowForTypedWord(table, "sc"), 1);
    EXPECT_EQ(PickRow(table, "\xE9").outcome, Outcome::ambiguous);
    EXPECT_EQ(RowForTypedWord(table, "e"), -1);  // E without the accent is another letter
}

TEST(TypedWordsOfAnyTable, WordsSharedWithAName)
{
    const struct {
        const char* typed;
        const char* name;
        int shared;
        int typed_words;
    } cases[] = {
        {"north vancouver", "N. Vancouver City", 2, 2},
        {"N Vancouver", "N. Vancouver City", 2, 2},
        {"district", "Fraser Valley Dist.", 1, 1},
        {"van", "West Vancouver", 1, 1},
        {"couver", "Vancouver", 0, 1},
        {"n.", "New Westminster", 1, 1},
        {"north burnaby", "Burnaby", 1, 2},
        {"nor", "N. Vancouver City", 1, 1},
        {"nonsense", "N. Vancouver City", 0, 1},
        {"dis", "N. Vancouver Dist.", 1, 1},
        {"distant", "N. Vancouver Dist.", 0, 1},
        {"corporation", "Acme Corp.", 1, 1},  // a shortening it does not know: any word the stem starts
        {"- .", "Burnaby", 0, 0},
        {"", "Burnaby", 0, 0},
    };
    for (const auto& c : cases) {
        const SharedWords words = WordsShared(c.typed, c.name);
        EXPECT_EQ(words.shared, c.shared) << c.typed << " / " << c.name;
        EXPECT_EQ(words.typed, c.typed_words) << c.typed << " / " << c.name;
    }
}

// The tables read as their rows: row i of each is row i of its table.
TEST(TypedWordsOfAnyTable, TablesKeepTheirRowsInOrder)
{
    EXPECT_EQ(kTypes.front().name, "ALLEY");
    EXPECT_EQ(kTypes.front().others, (std::vector<std::string>{"AL"}));
    EXPECT_EQ(kTypes.back().name, "WOOD");
    EXPECT_EQ(kCommunities.front().name, "Abbotsford");
    EXPECT_EQ(kCommunities.front().others, (std::vector<std::string>{"AB"}));
    EXPECT_EQ(kCommunities.back().name, "White Rock");
}

}  // namespace
