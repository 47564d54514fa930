// The community and street type tables: their shape and the rows that the
// search, the lists and the results grid rely on.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "street_data.h"
#include "strnicmp.h"

namespace {

std::vector<const CommunityEntry*> community_rows()
{
    std::vector<const CommunityEntry*> rows;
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

int type_row(const char* name)
{
    const auto rows = type_rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (std::strcmp(rows[i]->name, name) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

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
    const CommunityEntry& terminator = communities[rows.size()];
    EXPECT_EQ(terminator.name, nullptr);
    EXPECT_EQ(terminator.code, nullptr);
}

TEST(CommunityTable, RowsThatTheListsAndTheGridRelyOn)
{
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
        if (std::strcmp(rows[i - 1]->name, rows[i]->name) > 0)
            out_of_order.push_back(std::string(rows[i - 1]->name) + " > " + rows[i]->name);
    }
    EXPECT_EQ(out_of_order, std::vector<std::string>{"New Westminster > N. Vancouver City"});
}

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
        bool ended = false;
        for (const char* variant : row->variants) {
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
    const std::map<std::size_t, int> expected = {{0, 8}, {1, 20}, {2, 13}, {3, 5}, {4, 2}};
    EXPECT_EQ(rows_by_variant_count, expected);
}

TEST(StreetTypeTable, RowsThatMatchingReliesOn)
{
    struct Case {
        const char* name;
        std::vector<std::string> variants;
    };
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
        ASSERT_GE(row, 0);
        EXPECT_EQ(variants_of(*rows[row]), c.variants);
    }
    // "LN" belongs to both LANE and LINE, so either type finds the "LN." names.
    EXPECT_EQ(type_row("LANE") + 1, type_row("LINE"));
}

}  // namespace
