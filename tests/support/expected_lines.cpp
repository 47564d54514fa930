// Prints the result lines that searches for the given street names (every
// other criterion blank) must write, one search after the other, from the
// core's own scan of the index. The program tests compare the real
// program's standard output with this. With --grid, the rows the results
// grid shows instead, cells joined by '|' (what a screen reader must hear).
//
// Usage: expected_lines [--grid] QUERY...   (8-bit queries, "" for a blank search)
#include <cstdio>
#include <cstring>
#include <string>

#include "street_search.h"
#include "table_helpers.h"

int main(int argc, char** argv)
{
    const bool grid = argc > 1 && std::strcmp(argv[1], "--grid") == 0;
    const int first = grid ? 2 : 1;
    if (argc <= first) {
        std::fprintf(stderr, "usage: expected_lines [--grid] QUERY...\n");
        return 2;
    }
    for (int i = first; i < argc; ++i) {
        const SearchCriteria criteria{argv[i], -1, "", ""};
        ForEachMatch(streets, criteria, [grid](const StreetRecord& record) {
            const std::string line =
                (grid ? tables::ExpectedGridRow(record) : tables::ExpectedOutputLine(record)) + '\n';
            std::fwrite(line.data(), 1, line.size(), stdout);
        });
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
