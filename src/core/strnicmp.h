// Case-insensitive comparison of 8-bit text as the index's code page
// (Windows-1252) folds case, independent of the process locale.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace compat {

namespace detail {
// Lower case of every Windows-1252 byte: ASCII letters and the accented
// capitals of the code page fold, every other byte stays.
struct FoldTable {
    unsigned char to_lower[256];
};

constexpr unsigned char FoldRule(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + ('a' - 'A'));
    // Latin-1 block: capital A grave to thorn fold to their small letters,
    // except the multiplication sign.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<unsigned char>(c + 0x20);
    switch (c) {
    case 0x8A: return 0x9A;  // S caron
    case 0x8C: return 0x9C;  // OE ligature
    case 0x8E: return 0x9E;  // Z caron
    case 0x9F: return 0xFF;  // Y diaeresis
    default: return c;
    }
}

constexpr FoldTable MakeFoldTable()
{
    FoldTable table{};
    for (int c = 0; c < 256; ++c)
        table.to_lower[c] = FoldRule(static_cast<unsigned char>(c));
    return table;
}

// Worked out at compile time: matching folds every byte it compares.
inline constexpr FoldTable kFold = MakeFoldTable();
}  // namespace detail

// Folds one Windows-1252 byte to lower case.
inline unsigned char FoldCp1252(unsigned char c) { return detail::kFold.to_lower[c]; }

// Compares at most n bytes of a and b, case ignored, stopping at the first
// NUL. Returns 0 when they are equal over that span, otherwise the difference
// of the first pair of folded bytes that differ (negative when a sorts first).
int _strnicmp(const char* a, const char* b, std::size_t n);

// The whole of `a` is `b`, case ignored as _strnicmp ignores it.
inline bool SameTextNoCase(std::string_view a, const char* b)
{
    return a.size() == std::strlen(b) && _strnicmp(a.data(), b, a.size()) == 0;
}

// `text` begins with `start`, case ignored as _strnicmp ignores it. In one
// pass over NUL-terminated text, for the search's hot loops: a text that ends
// early differs there, since no byte but NUL folds to NUL.
inline bool StartsWithNoCase(const char* text, const char* start)
{
    for (; *start != '\0'; ++text, ++start) {
        if (FoldCp1252(static_cast<unsigned char>(*text)) != FoldCp1252(static_cast<unsigned char>(*start)))
            return false;
    }
    return true;
}

// The same for text that need not end in NUL (a word inside a name).
inline bool StartsWithNoCase(std::string_view text, std::string_view start)
{
    return start.size() <= text.size() && _strnicmp(text.data(), start.data(), start.size()) == 0;
}

}  // namespace compat
