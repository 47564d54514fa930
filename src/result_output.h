// The result lines of the searches on standard output. The window hands them
// over and never waits for a reader: what standard output does not take at
// once is written later, from the event loop, in order.
#pragma once

#include <string>

namespace result_output {

// One result line, with its line feed, for the search under way.
void AppendLine(const std::string& line);

// The search is over: its lines go out now, as far as standard output takes
// them, and the rest as the reader takes it.
void EndSearch();

// Hands over every line and writes for at most timeout_ms. True when nothing
// is left. Used at exit, and by tests that point standard output elsewhere.
bool Flush(int timeout_ms);

// At exit: writes what is left for at most two seconds, then says once on
// standard error how many lines the reader did not get, if any.
void Finish();

}  // namespace result_output
