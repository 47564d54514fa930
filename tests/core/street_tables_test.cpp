// The community and street type tables: their shape and the rows that the
// search, the lists and the results grid rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "row_pick.h"
#include "street_data.h"
#include "street_rules.h"
#include "strnicmp.h"

namespace {

// Holds the compiled-in community, street type and known-as tables to literal expectations, and
// compares the known-as table with a Markdown page and a Python script. Small helpers turn each
// null-terminated table into a vector or a set, so that a test can index, count or compare it
// whole. Tests that use literal row numbers assert the row count first, because a failed ASSERT
// leaves the test before an index can run past the end. The page and the script are both parsed
// into sets of (name, community name) pairs, so neither order nor repeats matter when they are
// compared.
std::vector<const CommunityEntry*> community_rows()
{
    std::vector<const CommunityEntry*> rows;
    // The null name ends the walk, so the terminator is left out and index i of the result is row
    // i of the table. The pointers lead into the table itself and own nothing.
    for (const CommunityEntry* row = communities; row->name != nullptr; ++row)
        rows.push_back(row);
    return rows;
}

std::vector<const StreetTypeEntry*> type_rows()
{
    std::vector<const StreetTypeEntry*> rows;
    for (const StreetTypeEntry* row = street_types; row->name != nullptr; ++row)
        rows.push_back(row);
    return rows;
}

// Takes the first exact match, case included, and gives -1 when there is none, so a caller must
// check the result before indexing with it.
int type_row(const char* name)
{
    const auto rows = type_rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (std::strcmp(rows[i]->name, name) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// Copies the variants up to the first empty string; a row with no empty slot ends with the array.
// The terminator row must not be passed, since its variants are null and the first character is
// read straight away.
std::vector<std::string> variants_of(const StreetTypeEntry& row)
{
    std::vector<std::string> used;
    for (const char* variant : row.variants) {
        if (variant[0] == '\0')
            break;
        used.emplace_back(variant);
    }
    return used;
}

bool plain_ascii(const char* text)
{
    for (; *text != '\0'; ++text) {
        // As an unsigned value a byte such as 0xE9 is 233 and fails the upper limit, whether plain
        // char is signed or not.
        const auto byte = static_cast<unsigned char>(*text);
        if (byte < 0x20 || byte > 0x7E)
            return false;
    }
    return true;
}

TEST(CommunityTable, HasThirtyTwoRowsAndAnAllNullTerminator)
{
    const auto rows = community_rows();
    ASSERT_EQ(rows.size(), 32u);
    // This is the row that stopped the walk, so it still lies inside the array. Its name is known
    // to be null by now; the code check shows that the other field is null too.
    const CommunityEntry& terminator = communities[rows.size()];
    EXPECT_EQ(terminator.name, nullptr);
    EXPECT_EQ(terminator.code, nullptr);
}

TEST(CommunityTable, RowsThatTheListsAndTheGridRelyOn)
{
    // Rows are pinned by position as well as by text, so inserting or moving a community shifts
    // the later ones and fails here.
    struct Case {
        std::size_t row;
        const char* name;
        const char* code;
    };
    const Case cases[] = {
        {0, "Abbotsford", "AB"},
        {3, "Burnaby", "BU"},
        {12, "Langley", "LN"},
        {16, "New Westminster", "NW"},
        {17, "N. Vancouver City", "NVC"},
        {18, "N. Vancouver Dist.", "NVD"},
        {19, "Pitt Meadows", "P.Me"},
        {28, "Vancouver", "VA"},
        {31, "White Rock", "WR"},
    };
    const auto rows = community_rows();
    ASSERT_EQ(rows.size(), 32u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_STREQ(rows[c.row]->name, c.name);
        EXPECT_STREQ(rows[c.row]->code, c.code);
    }
}

TEST(CommunityTable, NamesAlphabeticalExceptNewWestminsterBeforeTheNorthShore)
{
    const auto rows = community_rows();
    std::vector<std::string> out_of_order;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        // Byte order decides: "New Westminster" sorts after "N. Vancouver City" because 'e' (0x65)
        // is above '.' (0x2E). Collecting the pairs, not failing on the first, pins the one
        // exception and shows any further one by name.
        if (std::strcmp(rows[i - 1]->name, rows[i]->name) > 0)
            out_of_order.push_back(std::string(rows[i - 1]->name) + " > " + rows[i]->name);
    }
    EXPECT_EQ(out_of_order, std::vector<std::string>{"New Westminster > N. Vancouver City"});
}

// Each pair is compared in both orders, each time over the length of a's code, so a shorter code
// is caught whichever row comes first. A code "NV", for example, would equal "NVC" over two bytes,
// and choosing it would bring in the other community's records.
TEST(CommunityTable, CodesAreUniqueShortAsciiAndNoneIsAPrefixOfAnotherIgnoringCase)
{
    const auto rows = community_rows();
    for (const CommunityEntry* a : rows) {
        SCOPED_TRACE(a->code);
        const std::size_t length = std::strlen(a->code);
        EXPECT_GE(length, 2u);
        EXPECT_LE(length, 4u);
        EXPECT_TRUE(plain_ascii(a->code));
        EXPECT_TRUE(plain_ascii(a->name));
        for (const CommunityEntry* b : rows) {
            // Rows are told apart by address, since a row's code matches itself.
            if (a == b)
                continue;
            // The search compares a record's code with the chosen one over
            // the chosen code's length, case ignored.
            EXPECT_NE(compat::_strnicmp(b->code, a->code, length), 0) << b->code;
            EXPECT_STRNE(a->name, b->name);
        }
    }
}

TEST(CommunityTable, OnlyPittMeadowsHasLowerCaseInItsCode)
{
    std::vector<std::string> mixed;
    for (const CommunityEntry* row : community_rows()) {
        for (const char* c = row->code; *c != '\0'; ++c) {
            // Anything but a capital counts, the full stop included: "P.Me" is already listed at
            // its second character, and the break keeps it from being listed twice. The cast is
            // needed because isupper is undefined for negative values other than EOF.
            if (!std::isupper(static_cast<unsigned char>(*c))) {
                mixed.emplace_back(row->code);
                break;
            }
        }
    }
    EXPECT_EQ(mixed, std::vector<std::string>{"P.Me"});
}

TEST(StreetTypeTable, HasFortyEightRowsAndAnAllNullTerminator)
{
    const auto rows = type_rows();
    ASSERT_EQ(rows.size(), 48u);
    // The terminator's variants are null pointers, unlike the unused slots of a real row, which
    // hold empty strings.
    const StreetTypeEntry& terminator = street_types[rows.size()];
    EXPECT_EQ(terminator.name, nullptr);
    for (const char* variant : terminator.variants)
        EXPECT_EQ(variant, nullptr);
}

TEST(StreetTypeTable, AlphabeticalExceptGateRightAfterGrove)
{
    const auto rows = type_rows();
    ASSERT_EQ(rows.size(), 48u);
    EXPECT_STREQ(rows[0]->name, "ALLEY");
    EXPECT_STREQ(rows[14]->name, "GROVE");
    EXPECT_STREQ(rows[15]->name, "GATE");
    EXPECT_STREQ(rows[47]->name, "WOOD");
    std::vector<std::string> out_of_order;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        // 'R' is above 'A', so GROVE before GATE is the one descent allowed. Equal neighbours
        // would not be reported, as only a result above zero counts.
        if (std::strcmp(rows[i - 1]->name, rows[i]->name) > 0)
            out_of_order.push_back(std::string(rows[i - 1]->name) + " > " + rows[i]->name);
    }
    EXPECT_EQ(out_of_order, std::vector<std::string>{"GROVE > GATE"});
}

TEST(StreetTypeTable, VariantsAreNeverNullAndTheFirstEmptyOneEndsTheList)
{
    for (const StreetTypeEntry* row : type_rows()) {
        SCOPED_TRACE(row->name);
        EXPECT_TRUE(plain_ascii(row->name));
        // Starts afresh for each row. Code that stops at the first empty variant, as variants_of
        // does, would never see one placed after it.
        bool ended = false;
        for (const char* variant : row->variants) {
            // ASSERT, not EXPECT, because the next step reads the variant's first character.
            ASSERT_NE(variant, nullptr);
            if (variant[0] == '\0')
                ended = true;
            else
                EXPECT_FALSE(ended) << "a variant after the first empty one: " << variant;
        }
    }
}

TEST(StreetTypeTable, VariantCountsAreEightTwentyThirteenFiveTwo)
{
    std::map<std::size_t, int> rows_by_variant_count;
    for (const StreetTypeEntry* row : type_rows())
        ++rows_by_variant_count[variants_of(*row).size()];
    // The counts add up to the 48 rows: 8 + 20 + 13 + 5 + 2. Comparing whole maps also catches a
    // row with five variants, which would add a key. A new variant moves its row from one count to
    // the next, so two numbers change together.
    const std::map<std::size_t, int> expected = {{0, 8}, {1, 20}, {2, 13}, {3, 5}, {4, 2}};
    EXPECT_EQ(rows_by_variant_count, expected);
}

TEST(StreetTypeTable, RowsThatMatchingReliesOn)
{
    struct Case {
        const char* name;
        std::vector<std::string> variants;
    };
    // Variants are compared as whole lists, so their order matters and an extra one fails. CORNERS
    // stands for the rows with none.
    const Case cases[] = {
        {"LANE", {"LANES", "LN", "LANEWAY", "LNWY"}},
        {"LINE", {"LN"}},
        {"PARK", {"PARKLANE", "PARKWAY", "PK", "PKWY"}},
        {"CORNERS", {}},
        {"ROAD", {"RD"}},
        {"ROADWAY", {"RDWY"}},
        {"WAY", {"WY"}},
        {"STREET", {"ST"}},
        {"COURT", {"COURTWAY", "CRT", "CT"}},
        {"CRESCENT", {"CR", "CRE", "CRES"}},
        {"EXPWY", {"EXWY"}},
        {"PROM", {"PROMENADE"}},
    };
    const auto rows = type_rows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int row = type_row(c.name);
        // Stops before -1 could be used as an index.
        ASSERT_GE(row, 0);
        EXPECT_EQ(variants_of(*rows[row]), c.variants);
    }
    // "LN" belongs to both LANE and LINE, so either type finds the "LN." names.
    EXPECT_EQ(type_row("LANE") + 1, type_row("LINE"));
}

// ---- The names people use for the communities --------------------------------

// A name people use and the community it stands for, by the community's name.
using KnownAs = std::set<std::pair<std::string, std::string>>;

// A name that stands for two communities gives two pairs. The set would swallow a repeated row,
// which is why repeats are checked in a test of their own.
KnownAs known_as_table()
{
    KnownAs table;
    for (const CommunityKnownAsEntry* row = kCommunityKnownAs; row->name != nullptr; ++row)
        table.emplace(row->name, CommunityDisplayName(row->code));
    return table;
}

std::string file_text(const char* path)
{
    // Binary mode leaves the bytes as they are. A file that cannot be opened gives an empty
    // string, which the callers notice when they look for their heading.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The pieces of `text` in backquotes: "`PoCo`, `Pt. Coquitlam`".
std::vector<std::string> quoted(const std::string& text, char quote)
{
    std::vector<std::string> pieces;
    for (std::size_t at = text.find(quote); at != std::string::npos;) {
        const std::size_t end = text.find(quote, at + 1);
        if (end == std::string::npos)
            break;
        pieces.push_back(text.substr(at + 1, end - at - 1));
        // The search goes on after the closing quote, so that it is not taken for the next opening
        // one. In "`PoCo`, `Pt. Coquitlam`" the first piece lies between 0 and 5, and the next
        // quote is found at 8. A quote left without a partner ends the list.
        at = text.find(quote, end + 1);
    }
    return pieces;
}

// docs/addresses.md's table "| Written | Community |": each row's names in
// backquotes, and its community or "both A and B".
KnownAs known_as_in_addresses_doc(const std::string& doc)
{
    KnownAs listed;
    // The heading must be there: substr throws when find returns npos, so the test asserts it
    // beforehand.
    std::istringstream lines(doc.substr(doc.find("| Written | Community |")));
    std::string line;
    std::getline(lines, line);  // the heading
    std::getline(lines, line);  // the rule under it
    // With "both A and B" in the second cell, A lands in group 2 and B in group 3. With a single
    // community group 2 stays unmatched and group 3 holds the name.
    const std::regex row(R"(^\| (.+) \| (?:both (.+) and )?(.+) \|$)");
    // The first line that is not a table row ends the loop. The matches point into `line`, so they
    // hold only until the next getline.
    for (std::smatch cells; std::getline(lines, line) && std::regex_match(line, cells, row);) {
        for (const std::string& name : quoted(cells[1], '`')) {
            listed.emplace(name, cells[3]);
            if (cells[2].matched)
                listed.emplace(name, cells[2]);
        }
    }
    return listed;
}

// tools/generate_address_lines.py's KNOWN_AS: "CODE": ["Name", ...] pairs.
KnownAs known_as_in_line_generator(const std::string& script)
{
    const std::size_t begin = script.find("KNOWN_AS = {");
    // The block ends at the first closing brace, so no name in it may contain one.
    const std::string block = script.substr(begin, script.find('}', begin) - begin);
    KnownAs listed;
    // Group 1 is the code and group 2 all between the brackets. The negated class also matches
    // line breaks, so a list may run over several lines.
    const std::regex entry(R"re("([^"]+)": \[([^\]]*)\])re");
    for (std::sregex_iterator at(block.begin(), block.end(), entry), end; at != end; ++at) {
        for (const std::string& name : quoted((*at)[2], '"'))
            listed.emplace(name, CommunityDisplayName((*at)[1].str().c_str()));
    }
    return listed;
}

TEST(CommunityKnownAs, EveryNameIsOfARowOnceAndNoneIsARowsOwnNameOrCode)
{
    // Keyed on name and code together: one name may stand for two communities, but the same pair
    // may not come twice.
    std::set<std::pair<std::string, std::string>> seen;
    for (const CommunityKnownAsEntry* known = kCommunityKnownAs; known->name != nullptr; ++known) {
        SCOPED_TRACE(known->name);
        EXPECT_GE(CommunityRowOf(known->code), 0) << known->code;
        EXPECT_TRUE(seen.emplace(known->name, known->code).second) << "twice";
        for (const CommunityEntry* row = communities; row->name != nullptr; ++row) {
            // If a known-as name equalled a row's own name or code, the same typed text would have
            // two sources for its meaning.
            EXPECT_FALSE(SameLettersNoCase(known->name, row->name)) << row->name;
            EXPECT_FALSE(SameLettersNoCase(known->name, row->code)) << row->code;
        }
    }
    EXPECT_EQ(kCommunityKnownAs[TableRowCount(kCommunityKnownAs)].code, nullptr);
}

// The handbook's table of the names is the table itself, row for row.
TEST(CommunityKnownAs, TheAddressesDocumentListsEveryNameWithItsCommunities)
{
    const std::string doc = file_text(VELLARIN_ADDRESSES_DOC);
    ASSERT_NE(doc.find("| Written | Community |"), std::string::npos) << VELLARIN_ADDRESSES_DOC;
    // Equality works both ways: a name missing from the page fails, and so does one that only the
    // page has.
    EXPECT_EQ(known_as_in_addresses_doc(doc), known_as_table());
}

// The address lines write some of the names, each with every community the
// table gives it, which the lines then expect.
TEST(CommunityKnownAs, TheAddressLineGeneratorWritesTheTablesNamesWithTheirCommunities)
{
    const std::string script = file_text(VELLARIN_ADDRESS_LINE_GENERATOR);
    ASSERT_NE(script.find("KNOWN_AS = {"), std::string::npos) << VELLARIN_ADDRESS_LINE_GENERATOR;
    const KnownAs written = known_as_in_line_generator(script);
    // With nothing parsed, both loops below would pass without checking a thing.
    EXPECT_FALSE(written.empty());
    const KnownAs table = known_as_table();
    for (const auto& [name, community] : written)
        EXPECT_EQ(table.count({name, community}), 1u) << name << " as " << community;
    // The first loop finds pairs that the table lacks; this one finds communities that the script
    // leaves out. If the table gives a name two communities and the script writes one, only this
    // loop fails.
    for (const auto& [name, community] : table) {
        // A binding is named apart for the lambda: C++17 lambdas take no
        // structured binding.
        const std::string& known_name = name;
        const bool written_at_all =
            std::any_of(written.begin(), written.end(), [&](const auto& pair) { return pair.first == known_name; });
        // The script need not use all the names, so those it never writes are passed over.
        if (written_at_all) {
            EXPECT_EQ(written.count({name, community}), 1u) << name << " leaves out " << community;
        }
    }
}

}  // namespace
