// Case folding of the index's code page, independent of the process locale.
#include <gtest/gtest.h>

#include <string_view>

#include "strnicmp.h"

// Runs tables of literal byte strings through the case-blind comparison and the prefix test,
// including bytes above 0x7F, whose folding must not depend on the locale.
TEST(Strnicmp, ComparesAtMostNBytesIgnoringCase)
{
    // "[" and "{", or 0xD7 and 0xF7, differ by 0x20 just as a capital and its small letter do, yet
    // must stay apart, so folding cannot simply flip that bit.
    struct {
        const char* a;
        const char* b;
        std::size_t n;
        int sign;
    } cases[] = {
        {"ABBEY", "abbey", 5, 0}, {"ABBEY", "abbot", 3, 0}, {"ABBEY", "abbot", 4, -1}, {"abc", "ABD", 3, -1},
        {"ABD", "abc", 3, 1},     {"AB", "ABC", 3, -1},     {"AB", "AB", 10, 0},       {"", "", 5, 0},
        {"x", "y", 0, 0},         {"A.P.A", "a.p.a", 5, 0}, {"[", "{", 1, -1},         {"@", "`", 1, -1},
        {"\xC9", "\xE9", 1, 0},   {"\x8A", "\x9A", 1, 0},   {"\x9F", "\xFF", 1, 0},    {"\xD7", "\xF7", 1, -1},
        {"\xF3", "\xD3", 1, 0},   {"\xF3", "O", 1, 1},
    };
    for (const auto& c : cases) {
        const int r = compat::_strnicmp(c.a, c.b, c.n);
        // Only the sign is compared, reduced to -1, 0 or 1, so the size of the result is left
        // open.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << '"' << c.a << "\" vs \"" << c.b << "\" n=" << c.n;
    }
}

TEST(Strnicmp, StopsAtTheFirstNul)
{
    // The bytes after the NUL differ, so a comparison that read on through all three would not
    // give 0.
    const char a[] = {'A', '\0', 'X'};
    const char b[] = {'a', '\0', 'Y'};
    EXPECT_EQ(compat::_strnicmp(a, b, 3), 0);
}

// Both forms of the prefix test, for NUL-terminated text and for a view,
// give the same answer.
TEST(Strnicmp, StartsWithIgnoringCase)
{
    // The C of "\xC9\x43OLE" is escaped because a hex escape takes in all the hex digits that
    // follow, and a plain C would be one of them.
    const struct {
        const char* text;
        const char* start;
        bool starts;
    } cases[] = {
        {"HIGH ST.", "high", true},
        {"HIGH", "HIGH", true},
        {"HIGH", "HIGHS", false},
        {"HIGH", "", true},
        {"", "", true},
        {"", "a", false},
        {"THEA DR.", "THE ", false},
        {"\xC9\x43OLE", "\xE9", true},
        {"ECOLE", "\xE9", false},
        {"[", "{", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compat::StartsWithNoCase(c.text, c.start), c.starts) << '"' << c.text << "\" \"" << c.start << '"';
        EXPECT_EQ(compat::StartsWithNoCase(std::string_view(c.text), std::string_view(c.start)), c.starts)
            << '"' << c.text << "\" \"" << c.start << '"';
    }
    // A view ends where it ends, not at a NUL.
    EXPECT_FALSE(compat::StartsWithNoCase(std::string_view("HIGHWAY", 3), std::string_view("HIGH")));
}
