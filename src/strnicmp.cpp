#include "strnicmp.h"

namespace compat {

namespace {

constexpr unsigned char fold_rule(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + ('a' - 'A'));
    // Latin-1 block: À..Þ fold to à..þ, except the multiplication sign.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<unsigned char>(c + 0x20);
    switch (c) {
    case 0x8A: return 0x9A;  // Š -> š
    case 0x8C: return 0x9C;  // Œ -> œ
    case 0x8E: return 0x9E;  // Ž -> ž
    case 0x9F: return 0xFF;  // Ÿ -> ÿ
    default: return c;
    }
}

// The rule above for all 256 bytes, worked out at compile time: the
// comparison runs once per index record and search, so a look-up beats the
// branches.
struct FoldTable {
    unsigned char to_lower[256];
};

constexpr FoldTable make_fold_table()
{
    FoldTable table{};
    for (int c = 0; c < 256; ++c)
        table.to_lower[c] = fold_rule(static_cast<unsigned char>(c));
    return table;
}

constexpr FoldTable kFold = make_fold_table();

}  // namespace

unsigned char fold_cp1252(unsigned char c) { return kFold.to_lower[c]; }

int _strnicmp(const char* a, const char* b, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char ca = kFold.to_lower[static_cast<unsigned char>(a[i])];
        const unsigned char cb = kFold.to_lower[static_cast<unsigned char>(b[i])];
        if (ca != cb)
            return ca - cb;
        if (ca == '\0')
            return 0;
    }
    return 0;
}

}  // namespace compat
