// vellarin-lookup --file: each line of a file a street name, looked up with
// the request's other criteria, its results carrying it.
#pragma once

#include <string>

#include "lookup_args.h"
#include "lookup_output.h"

namespace lookup {

// Looks up every line of the request's files in turn, read as a stream:
// blanks before a name and the line end go (the core's stray-whitespace
// rule), an empty line is skipped. Each query that matches nothing, each
// line that cannot be a street name (not text in `charset`, a NUL byte, a
// line far longer than any name; with --address, one that holds no
// address) and a file that cannot be read get a
// message on standard error naming the file and the line ("FILE:LINE: "),
// and the rest is still looked up. The exit status, as grep -f's: 2 after
// such a line or file, else 0 when a query matched, 1 when none did.
int LookUpFiles(const LookupRequest& request, const std::string& charset, StdoutWriter& out);

}  // namespace lookup
