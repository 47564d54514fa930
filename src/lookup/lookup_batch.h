// vellarin-lookup --file: each line of a file a street name, looked up with
// the request's other criteria, its results carrying it.
#pragma once

#include <string>

#include "lookup_args.h"
#include "lookup_output.h"

namespace lookup {

// Looks up every line of the request's files in turn, read as a stream:
// blanks before a name and the line end go (the core's stray-whitespace
// rule), and the text is folded as web text is (ReadStreetName). Every line
// keeps its row in the formats that keep a query's misses (tsv, table and
// JSON), its reason saying why it found nothing or was not looked up: an
// empty line, a line that cannot be a street name (not text in `charset`,
// a NUL byte, a line far longer than any name, a character the index cannot
// hold; with --address, one that holds no address). Each query that matches
// nothing, each such line but an empty one, and a file that cannot be read
// get a message on standard error naming the file and the line
// ("FILE:LINE: "), and the rest is still looked up. The exit status, as
// grep -f's: 2 after a line or a file that could not be read, else 0 when a
// query matched, 1 when none did.
int LookUpFiles(const LookupRequest& request, const std::string& charset, StdoutWriter& out);

}  // namespace lookup
