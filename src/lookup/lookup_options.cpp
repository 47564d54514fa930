/*
 * Holds the table of options and derives from it what getopt_long and the help text need. The
 * functions walk kLookupOptions until a row whose name is null, so the empty row has to stay last.
 * GetoptValueOf numbers a row for getopt_long, and OptionWithGetoptValue leads from that number
 * back to the row. The long table and the short string are each built at the first call and then
 * kept, so the pointers handed out stay valid.
 */
#include "lookup_options.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "street_rules.h"

namespace lookup {

namespace {
// "N|S|E|W": the direction letters, as the value of -d.
constexpr auto kDirectionChoices = [] {
    // Two characters for each letter: the letter and what follows it. Four letters take 8, the
    // last being the terminator.
    std::array<char, 2 * kDirectionCount> text{};
    for (int i = 0; i < kDirectionCount; ++i) {
        text[2 * i] = kDirectionLetters[i];
        // The last letter is followed by the terminator instead of a bar, which makes data() a C
        // string that a table row can point to.
        text[2 * i + 1] = i + 1 < kDirectionCount ? '|' : '\0';
    }
    return text;
}();
}  // namespace

// To add an option, add its row here; a flag also needs its member in
// LookupRequest, and a value its member in TypedCriteria (a list when every
// value given counts) and its use in ResolveCriteria (lookup_args.cpp). The parser, --help, the manual page and
// the completion scripts follow from the row.
const LookupOption kLookupOptions[] = {
    Valued("type", 't', "TYPE", ValueList::street_types, &TypedCriteria::type, "only streets of this type",
           ", by name or variant or a start that only one type has, case ignored (STREET, st, rd, boul); LN "
           "means LANE"),
    Valued("direction", 'd', kDirectionChoices.data(), ValueList::directions, &TypedCriteria::direction,
           "only streets with this direction", " (case ignored)"),
    Valued("community", 'c', "C", ValueList::communities, &TypedCriteria::communities, "only streets in this community",
           ", by code (BU), name (Burnaby), a name people use (PoCo; North Van is both North Vancouvers), or a "
           "start of a code or name or a word of the name that only one community has (Vanc, moody), case "
           "ignored; given several times, streets in any of them"),
    Flag("anywhere", 'a', &LookupRequest::anywhere, "find STREET at the start of any word of the name",
         ", not only the first (HASTINGS also finds EAST HASTINGS ST.)"),
    Flag("address", 'A', &LookupRequest::address, "read each STREET as an address",
         " (#305-1234 Kingsway, Burnaby BC V5H 2B1): the unit, number, province, country and postal code left out, the "
         "community read from it; each result also says how it was read. Two streets joined by &, and, at or / "
         "(Kingsway & Boundary Rd, Burnaby) are a crossing: the records of both that share a page and a grid "
         "square, each saying where (the Where column, a \"where\" object in JSON)"),
    Valued("format", 'f', "FORMAT", ValueList::formats, &TypedCriteria::format, "output format",
           ": table (default on a terminal), tsv (default otherwise), json (JSON Lines) or lines (the window's "
           "output lines, Windows-1252)"),
    Flag("no-header", '\0', &LookupRequest::no_header, "leave out the header line",
         " of tsv and table (to sort the lines; -f table aligns the columns)"),
    Flag("count", 'n', &LookupRequest::count_only, "print only the number of matching streets",
         " (with --file, each query's, after it and a tab)"),
    Flag("pages", '\0', &LookupRequest::page_plan, "list the pages to take, not the streets",
         ": the fewest atlas pages that between them hold every street name that found a street, in the atlas's "
         "order, each with every name it holds"),
    Valued("file", '\0', "FILE", ValueList::files, &TypedCriteria::query_files,
           "look up each line of FILE as a street name",
           " (- for standard input), every other option applying to each; each result starts with its query, "
           "and a line that matches nothing has a row that says why (not in the lines format) and is named on "
           "standard error; given several times, each file in turn"),
    Flag("no-suggest", '\0', &LookupRequest::no_suggest, "do not show the nearest street names",
         " when none matched (on standard error, where they are shown only when it is a terminal, and in the "
         "reasons of a --file's rows)"),
    Flag("list-types", '\0', &LookupRequest::list_types, "list the street types with their variants"),
    Flag("list-communities", '\0', &LookupRequest::list_communities, "list the communities with their codes"),
    Flag("help", 'h', &LookupRequest::help, "show the help and exit"),
    Flag("version", '\0', &LookupRequest::version, "show the version and exit"),
    {},
};

namespace {

// Past every value getopt_long can give for a character.
constexpr int kFirstLongOnlyValue = 256;

// The column of the descriptions in --help is fixed by the widest entry; the
// lines end by this one.
constexpr std::size_t kHelpWidth = 76;

// "  -t, --type TYPE" or "      --version"
std::string HelpEntry(const LookupOption& o)
{
    // Six blanks are as wide as "  -t, ", so the long names line up whether or not an option has a
    // letter.
    std::string entry = o.letter != '\0' ? std::string("  -") + o.letter + ", " : std::string(6, ' ');
    entry += std::string("--") + o.name;
    if (o.value != nullptr)
        entry += std::string(" ") + o.value;
    return entry;
}

// Appends `text` from `column` on, broken at blanks so that no line passes
// kHelpWidth; continuation lines start at `indent`.
void AppendWrapped(std::string& out, std::string_view text, std::size_t column, std::size_t indent)
{
    // False only before the first word, which therefore follows the entry directly, with neither a
    // blank nor a break, even when it is too wide to fit.
    bool line_has_words = false;
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        const std::string_view word = text.substr(0, blank);
        // The last word has no blank after it. Without this case npos + 1 would wrap to 0, text
        // would stay whole and the loop would never end.
        text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
        // The 1 is the blank before the word. From column 70 a word of 5 ends at 76 and stays; one
        // of 6 would reach 77 and moves to the next line. A word wider than the whole line is not
        // split.
        if (line_has_words && column + 1 + word.size() > kHelpWidth) {
            out += '\n';
            out.append(indent, ' ');
            column = indent;
        } else if (line_has_words) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        line_has_words = true;
    }
    // Ends the entry's last line, also when the text is empty.
    out += '\n';
}

}  // namespace

// An option without a letter is numbered by its place in the table: "no-header", at index 6, gets
// 262. The place comes from subtracting pointers, so `option` must be a row of kLookupOptions
// itself, not a copy. The number changes when rows are moved, so compare it only with values from
// the same run.
int GetoptValueOf(const LookupOption& option)
{
    return option.letter != '\0' ? option.letter : kFirstLongOnlyValue + static_cast<int>(&option - kLookupOptions);
}

// Searches for the row by recomputing each row's number, so the two functions cannot disagree. The
// '?' and ':' that getopt_long returns for errors are no row's letter and give nullptr; a new
// option must not take either as its letter.
const LookupOption* OptionWithGetoptValue(int value)
{
    for (const LookupOption* o = kLookupOptions; o->name != nullptr; ++o) {
        if (GetoptValueOf(*o) == value)
            return o;
    }
    return nullptr;
}

const option* GetoptLongTable()
{
    // Static, because the caller gets a bare pointer into the vector. The null third field of each
    // entry makes getopt_long return the entry's number rather than store it somewhere.
    static const std::vector<option> kTable = [] {
        std::vector<option> made;
        for (const LookupOption* o = kLookupOptions; o->name != nullptr; ++o)
            made.push_back({o->name, o->TakesValue() ? required_argument : no_argument, nullptr, GetoptValueOf(*o)});
        // getopt_long is given no length; it stops at this entry.
        made.push_back({nullptr, 0, nullptr, 0});
        return made;
    }();
    return kTable.data();
}

// Builds the string in row order, a colon after each letter that takes a value. The present table
// gives ":t:d:c:aAf:nh".
const char* GetoptShortOptions()
{
    static const std::string kLetters = [] {
        std::string made = ":";
        for (const LookupOption* o = kLookupOptions; o->name != nullptr; ++o) {
            // A '\0' added here would end the C string early, and getopt_long would not know the
            // letters after it.
            if (o->letter == '\0')
                continue;
            made += o->letter;
            if (o->TakesValue())
                made += ':';
        }
        return made;
    }();
    return kLetters.c_str();
}

// Goes over the rows twice: once to find the widest entry, then to write each entry with its
// description starting in one common column.
std::string HelpOptionList()
{
    // Two blanks part the widest entry from its description. That entry is "  -d, --direction
    // N|S|E|W" with 25 characters, so descriptions start at column 27 and have 49 columns before
    // the wrap.
    std::size_t column = 0;
    for (const LookupOption* o = kLookupOptions; o->name != nullptr; ++o)
        column = std::max(column, HelpEntry(*o).size() + 2);
    std::string list;
    for (const LookupOption* o = kLookupOptions; o->name != nullptr; ++o) {
        const std::string entry = HelpEntry(*o);
        list += entry;
        // Cannot go below zero, since column was taken over these same entries; at least two
        // blanks are added.
        list.append(column - entry.size(), ' ');
        // Summary and details are joined with nothing between them, so a row's details must bring
        // their own leading blank or punctuation.
        AppendWrapped(list, std::string(o->summary) + o->details, column, column);
    }
    return list;
}

}  // namespace lookup
