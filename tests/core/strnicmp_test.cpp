// Case folding of the index's code page, independent of the process locale.
#include <gtest/gtest.h>

#include "strnicmp.h"

TEST(Strnicmp, ComparesAtMostNBytesIgnoringCase)
{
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
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << '"' << c.a << "\" vs \"" << c.b << "\" n=" << c.n;
    }
}

TEST(Strnicmp, StopsAtTheFirstNul)
{
    const char a[] = {'A', '\0', 'X'};
    const char b[] = {'a', '\0', 'Y'};
    EXPECT_EQ(compat::_strnicmp(a, b, 3), 0);
}
