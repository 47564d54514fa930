// Prints the result lines that searches for the given street names (every
// other criterion blank) must write, one search after the other, from the
// core's own scan of the index. The program tests compare the real
// program's standard output with this. With --grid, the rows the results
// grid shows instead, cells joined by '|' (what a screen reader must hear).
// With --no-match, the core's words for a search of QUERY that found
// nothing: its lines, then its nearest names, one a line.
//
// Usage: expected_lines [--grid] QUERY...   (8-bit queries, "" for a blank search)
//        expected_lines --no-match QUERY
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "no_match.h"
#include "street_search.h"
#include "table_helpers.h"

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--no-match") == 0) {
        const StreetRequest request{argv[2], false, -1, "", {}};
        const NoMatchWords words = WordNoMatch(request, ExplainNoMatch(streets, request));
        for (const std::vector<std::string>* lines : {&words.lines, &words.nearest}) {
            for (const std::string& line : *lines)
                std::printf("%s\n", line.c_str());
        }
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    const bool grid = argc > 1 && std::strcmp(argv[1], "--grid") == 0;
    const int first = grid ? 2 : 1;
    if (argc <= first) {
        std::fprintf(stderr, "usage: expected_lines [--grid] QUERY... | --no-match QUERY\n");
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
