// Case-insensitive comparison of 8-bit text as the index's code page
// (Windows-1252) folds case, independent of the process locale.
#pragma once

#include <cstddef>

namespace compat {

// Folds one Windows-1252 byte to lower case: ASCII letters and the accented
// capitals of the code page; every other byte is returned unchanged.
unsigned char fold_cp1252(unsigned char c);

// Compares at most n bytes of a and b, case ignored, stopping at the first
// NUL. Returns 0 when they are equal over that span, otherwise the difference
// of the first pair of folded bytes that differ (negative when a sorts first).
int _strnicmp(const char* a, const char* b, std::size_t n);

}  // namespace compat
