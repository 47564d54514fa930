// The command line of vellarin-lookup: options in, search criteria out, or
// a usage error that names the problem and its fix. The options themselves
// are the rows of kLookupOptions (lookup_options.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "street_request.h"

namespace lookup {

enum class OutputFormat { automatic, table, tsv, json, lines };

// The values --format takes, in the order --help lists them; closed by an
// entry with a null name.
struct FormatName {
    const char* name;
    OutputFormat format;
};
extern const FormatName kFormatNames[];

// What was asked for, ready to run: a search (the StreetRequest), or
// instead of one the help, the version or the lists.
struct LookupRequest : StreetRequest {
    // Asked for instead of a search; --help first, then --version, then the
    // lists (both when both are asked for).
    bool help = false;
    bool version = false;
    bool list_types = false;
    bool list_communities = false;
    bool count_only = false;

    OutputFormat format = OutputFormat::automatic;
    bool no_header = false;   // tsv and table without their header line
    bool no_suggest = false;  // no nearest names on standard error when nothing matched

    bool AsksForASearch() const { return !help && !version && !list_types && !list_communities; }
};

// The values of the options and the street words as typed, in the
// terminal's character set; an empty one means any (or the default format).
// An option given again replaces its value, but --community, which keeps
// each one.
struct TypedCriteria {
    std::string type;
    std::string direction;
    std::vector<std::string> communities;
    std::string format;
    std::string street_words;  // the words after the options, joined by one blank
};

struct ParsedArguments {
    LookupRequest request;
    std::string error;  // a usage error, without the program name; empty when none
};

// Reads argv (arguments in `charset`, the terminal's character set) with
// getopt_long. Not reentrant: getopt keeps its state in globals.
ParsedArguments ParseArguments(int argc, char* const argv[], const std::string& charset);

// Up to four of `candidates` nearest to `word` (edit distance, case ignored,
// as the near misses measure it), when one is near enough to be a likely
// typing slip.
std::vector<std::string> NearestNames(std::string_view word, const std::vector<std::string>& candidates);

}  // namespace lookup
