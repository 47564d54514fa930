// Prints the result lines that searches for the given street names (every
// other criterion blank) must write, one search after the other, from the
// core's own scan of the index. The program tests compare the real
// program's standard output with this.
//
// Usage: expected_lines QUERY...     (8-bit queries, "" for a blank search)
#include <cstdio>
#include <string>

#include "street_search.h"
#include "table_helpers.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: expected_lines QUERY...\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        const SearchCriteria criteria{argv[i], -1, "", ""};
        ForEachMatch(streets, criteria, [](const StreetRecord& record) {
            const std::string line = tables::ExpectedOutputLine(record) + '\n';
            std::fwrite(line.data(), 1, line.size(), stdout);
        });
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
