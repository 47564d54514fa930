// Prints the lines a search prints to standard output, computed by the core's
// own scan: the reference that the Windows program's test under Wine compares
// the program's output with.
//
//   print_matches [QUERY [COMMUNITY_CODE]]
#include <cstdio>

#include "data/street_data.h"
#include "street_search.h"
#include "table_helpers.h"

int main(int argc, char** argv)
{
    if (argc > 3) {
        std::fprintf(stderr, "usage: print_matches [QUERY [COMMUNITY_CODE]]\n");
        return 2;
    }
    const SearchCriteria criteria{argc > 1 ? argv[1] : "", -1, "", argc > 2 ? argv[2] : ""};
    for_each_match(streets, criteria,
                   [](const StreetRecord& record) { std::printf("%s\n", tables::ExpectedOutputLine(record).c_str()); });
    return std::fflush(stdout) == 0 ? 0 : 1;
}
