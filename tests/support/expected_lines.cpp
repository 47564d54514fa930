// Prints the result lines that searches for the given street names (every
// other criterion blank) must write, one search after the other, from the
// core's own scan of the index. The program tests compare the real
// program's standard output with this. With --cells, the cells the results
// grid shows instead, each on a line of its own after its column's label
// ("Page: 28"), as a screen reader must hear them; --labels alone prints the
// columns' labels, one a line. With --no-match, the core's words for a search
// of QUERY that found nothing: its lines, then its nearest names, one a line.
//
// Usage: expected_lines [--cells] QUERY...   (8-bit queries, "" for a blank search)
//        expected_lines --labels
//        expected_lines --no-match QUERY
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "result_columns.h"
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
    if (argc == 2 && std::strcmp(argv[1], "--labels") == 0) {
        for (const ResultColumn& column : kResultColumns)
            std::printf("%s\n", column.label);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    const bool cells = argc > 1 && std::strcmp(argv[1], "--cells") == 0;
    const int first = cells ? 2 : 1;
    if (argc <= first) {
        std::fprintf(stderr, "usage: expected_lines [--cells] QUERY... | --labels | --no-match QUERY\n");
        return 2;
    }
    for (int i = first; i < argc; ++i) {
        const SearchCriteria criteria{argv[i], -1, "", ""};
        ForEachMatch(streets, criteria, [cells](const StreetRecord& record) {
            std::string text;
            if (cells) {
                for (const ResultColumn& column : kResultColumns)
                    text += std::string(column.label) + ": " + ColumnText(column, record) + '\n';
            } else {
                text = tables::ExpectedOutputLine(record) + '\n';
            }
            std::fwrite(text.data(), 1, text.size(), stdout);
        });
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
