// The command line of vellarin-lookup: options in, search criteria out, or
// a usage error that names the problem and its fix. The options themselves
// are the rows of kLookupOptions (lookup_options.h).
#pragma once

#include <cstddef>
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
    bool page_plan = false;  // --pages: the pages that hold what was found, in place of the streets

    OutputFormat format = OutputFormat::automatic;
    bool no_header = false;         // tsv and table without their header line
    bool no_suggest = false;        // no nearest names on standard error when nothing matched
    bool address = false;           // each street name is an address line (AddressReader)
    std::size_t foreign_words = 0;  // with `address`, words of the query left out (ReadStreetName)
    // Files of street names, one a line, as typed ("-" for standard input),
    // looked up in turn instead of `query`; empty for a look-up of `query`.
    std::vector<std::string> query_files;

    bool LooksUpFiles() const { return !query_files.empty(); }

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
    std::vector<std::string> query_files;
    std::string street_words;       // the words after the options, joined by one blank
    bool has_street_words = false;  // there were words after the options, empty ones too
};

struct ParsedArguments {
    LookupRequest request;
    std::string error;  // a usage error, without the program name; empty when none
};

// Reads argv (arguments in `charset`, the terminal's character set) with
// getopt_long. Not reentrant: getopt keeps its state in globals.
ParsedArguments ParseArguments(int argc, char* const argv[], const std::string& charset);

// A street name as typed (the words of the command line, or a line of a
// --file), in `charset`, made ready for the search: in the index's
// Windows-1252, folded as web text is (FoldForIndex), through the core's
// stray-whitespace rule. A name is searched for as it is: a character the
// index cannot hold, even folded, is a problem. An address (`address`) is
// read as people read it: its words in a script the index cannot hold are
// left out and counted, and only a Latin letter the index lacks, or a line
// of nothing but such words, is a problem. `problem` says why it cannot be
// read, without the program's name, in the terminal's character set, and
// `reason` the same in index text for a sheet's cell, a character the index
// cannot hold named by its code ("<U+4E2D>"); both empty when it can. The
// query is then the text said back, each character the index cannot hold
// as '?'.
struct StreetName {
    std::string query;
    std::string problem;
    std::string reason;
    std::size_t foreign_words = 0;  // an address's words left out
};
StreetName ReadStreetName(std::string_view typed, const std::string& charset, bool address = false);

// Up to four of `candidates` nearest to `word` (edit distance, case ignored,
// as the near misses measure it), when one is near enough to be a likely
// typing slip.
std::vector<std::string> NearestNames(std::string_view word, const std::vector<std::string>& candidates);

}  // namespace lookup
