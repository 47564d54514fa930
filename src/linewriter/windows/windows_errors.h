// Windows' errors as the rest of the program tests for them.
#pragma once

#include <system_error>

// A Windows error (GetLastError) as the portable condition callers test for
// and a POSIX system names the same way, where there is one (a reader that
// went away, a full disk, a missing file, a refused one); the system's own
// otherwise.
std::error_code PortableErrorOf(unsigned long windows_error);
