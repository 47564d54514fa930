/*
 * Folds and compares two strings byte by byte, the first unequal pair deciding the result.
 */
#include "strnicmp.h"

namespace compat {

int _strnicmp(const char* a, const char* b, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char ca = FoldCp1252(static_cast<unsigned char>(a[i]));
        const unsigned char cb = FoldCp1252(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca - cb;
        // The bytes are equal, so both strings end here; going on would read past their NULs.
        if (ca == '\0')
            return 0;
    }
    return 0;
}

}  // namespace compat
