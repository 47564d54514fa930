#include "lookup_args.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <getopt.h>

#include "community_pick.h"
#include "lookup_options.h"
#include "lookup_text.h"
#include "row_pick.h"
#include "street_data.h"
#include "street_rules.h"
#include "street_suggest.h"
#include "word_tables.h"
#include "text_fold.h"

namespace lookup {

const FormatName kFormatNames[] = {
    {"table", OutputFormat::table},  // aligned columns, the terminal's character set
    {"tsv", OutputFormat::tsv},      // tab-separated, UTF-8
    {"json", OutputFormat::json},    // JSON Lines, UTF-8
    {"lines", OutputFormat::lines},  // the window's output lines, Windows-1252
    {nullptr, OutputFormat::automatic},
};

namespace {

// The long option as typed, without any "=value".
std::string LongOptionAsTyped(const char* argument)
{
    const char* equals = std::strchr(argument, '=');
    return equals == nullptr ? std::string(argument) : std::string(argument, equals);
}

// The message for a long option getopt_long refused without naming one
// (glibc reports an unknown and an ambiguous one alike): the options whose
// names start with it, when there are any, are why it was refused.
std::string RefusedLongOption(const char* argument)
{
    const std::string typed = LongOptionAsTyped(argument);
    std::string candidates;
    for (const LookupOption* o = kLookupOptions; o->name != nullptr; ++o) {
        if (std::strncmp(o->name, typed.c_str() + 2, typed.size() - 2) == 0)
            candidates += (candidates.empty() ? "--" : ", --") + std::string(o->name);
    }
    if (candidates.empty())
        return "unknown option '" + typed + "'; see --help";
    return "option '" + typed + "' is ambiguous (" + candidates + "); see --help";
}

// " (Port Coquitlam, Port Moody)": index text, in the terminal's character
// set; nothing for no names.
std::string NameList(const std::vector<std::string>& names, const std::string& lead, const std::string& charset)
{
    if (names.empty())
        return std::string();
    const IndexTextDecoder decoder(charset);
    std::string list = " (" + lead;
    for (std::size_t i = 0; i < names.size(); ++i)
        list += (i == 0 ? "" : ", ") + decoder.Decode(names[i]);
    return list + ")";
}

std::string WithNearest(const std::string& message, std::string_view word, const std::vector<std::string>& candidates,
                        const std::string& charset)
{
    return message + NameList(NearestNames(word, candidates), "nearest: ", charset);
}

std::vector<std::string> NamesOf(const std::vector<const CommunityEntry*>& rows)
{
    std::vector<std::string> names;
    names.reserve(rows.size());
    for (const CommunityEntry* row : rows)
        names.emplace_back(row->name);
    return names;
}

// The codes of the communities typed, each once, in the order given, into
// `request`, or the first problem with them. An empty one means any, and
// so does a list that holds one.
std::string ResolveCommunities(const std::vector<std::string>& typed, const std::string& charset,
                               LookupRequest& request)
{
    bool any = false;
    for (const std::string& community : typed) {
        if (community.empty()) {
            any = true;
            continue;
        }
        // Matched in the index's character set; an argument that cannot be
        // converted names no row.
        const IndexText word = ToIndexText(community, charset);
        const CommunityPick pick = word.status == IndexText::Status::ok ? PickCommunity(word.text) : CommunityPick{};
        switch (pick.outcome) {
        case CommunityPick::Outcome::found: break;
        case CommunityPick::Outcome::ambiguous:
            return "community '" + community + "' is ambiguous" + NameList(NamesOf(pick.rows), "", charset) +
                   "; see --list-communities";
        case CommunityPick::Outcome::unknown:
            return "unknown community '" + community + "'; see --list-communities" +
                   NameList(NamesOf(pick.rows), "nearest: ", charset);
        }
        // A name people use may stand for several ("North Van").
        for (const CommunityEntry* row : pick.rows) {
            const std::string code = row->code;
            if (std::find(request.communities.begin(), request.communities.end(), code) == request.communities.end())
                request.communities.push_back(code);
        }
    }
    if (any)
        request.communities.clear();
    return std::string();
}

std::vector<std::string> StreetTypeNamesOf(const std::vector<int>& rows)
{
    std::vector<std::string> names;
    names.reserve(rows.size());
    for (const int row : rows)
        names.emplace_back(street_types[row].name);
    return names;
}

std::vector<std::string> AllStreetTypeWords()
{
    std::vector<std::string> words;
    for (const StreetTypeEntry* type = street_types; type->name != nullptr; ++type) {
        const StreetTypeWords type_words = TypeWordsOf(*type);
        words.insert(words.end(), type_words.word, type_words.word + type_words.count);
    }
    return words;
}

// "table, tsv, json or lines"
std::string FormatNameList()
{
    std::string list;
    for (const FormatName* f = kFormatNames; f->name != nullptr; ++f) {
        if (f != kFormatNames)
            list += f[1].name == nullptr ? " or " : ", ";
        list += f->name;
    }
    return list;
}

// The output format typed, into `request`, or the problem with it; none
// typed keeps the default.
std::string ResolveFormat(const std::string& typed, LookupRequest& request)
{
    if (typed.empty())
        return std::string();
    const FormatName* known = kFormatNames;
    while (known->name != nullptr && typed != known->name)
        ++known;
    if (known->name == nullptr)
        return "unknown format '" + typed + "'; use " + FormatNameList();
    request.format = known->format;
    return std::string();
}

// The street type typed, into `request`, or the problem with it. Matched in
// the index's character set; an argument that cannot be converted names no
// row.
std::string ResolveType(const std::string& typed, const std::string& charset, LookupRequest& request)
{
    if (typed.empty())
        return std::string();
    const IndexText word = ToIndexText(typed, charset);
    const RowPick pick = word.status == IndexText::Status::ok ? PickRow(StreetTypeWordTable(), word.text) : RowPick{};
    switch (pick.outcome) {
    case RowPick::Outcome::found: request.type_index = pick.rows.front(); break;
    case RowPick::Outcome::ambiguous:
        return "street type '" + typed + "' is ambiguous" + NameList(StreetTypeNamesOf(pick.rows), "", charset) +
               "; see --list-types";
    case RowPick::Outcome::unknown:
        return WithNearest("unknown street type '" + typed + "'; see --list-types", word.text, AllStreetTypeWords(),
                           charset);
    }
    return std::string();
}

// The direction typed, into `request`, or the problem with it. Index names
// carry capital direction letters; a small one is taken as its capital.
std::string ResolveDirection(const std::string& typed, LookupRequest& request)
{
    if (typed.empty())
        return std::string();
    char letter = typed.size() == 1 ? typed[0] : '\0';
    if (letter >= 'a' && letter <= 'z')
        letter = static_cast<char>(letter - 'a' + 'A');
    if (!IsDirectionLetter(letter))
        return "unknown direction '" + typed + "'; use N, S, E or W";
    request.direction.assign(1, letter);
    return std::string();
}

// The options that print something in place of the streets, or in a form
// of their own, where two of them cannot go together.
std::string OutputChoicesProblem(const LookupRequest& request)
{
    if (request.page_plan && request.count_only)
        return "--pages and --count each print something in place of the streets; choose one";
    if (request.page_plan && request.format == OutputFormat::lines)
        return "--pages writes tsv, table or json; the lines format is the window's streets";
    return std::string();
}

// The street names to look up: the files named, or the words of the
// command line as one name, into `request`, or the problem with them.
std::string ResolveStreetNames(const TypedCriteria& typed, const std::string& charset, LookupRequest& request)
{
    if (typed.query_files.empty()) {
        StreetName name = ReadStreetName(typed.street_words, charset, request.address);
        request.query = std::move(name.query);
        request.foreign_words = name.foreign_words;
        return name.problem;
    }
    if (typed.has_street_words)
        return "give the street names either on the command line or in a --file, not both";
    for (const std::string& file : typed.query_files) {
        if (file.empty())
            return "--file needs a file name; use - for standard input";
    }
    request.query_files = typed.query_files;
    return std::string();
}

// The criteria from what was typed, into `request`, or the first problem
// with them, in the order of the steps.
std::string ResolveCriteria(const TypedCriteria& typed, const std::string& charset, LookupRequest& request)
{
    std::string problem = ResolveFormat(typed.format, request);
    if (problem.empty())
        problem = ResolveType(typed.type, charset, request);
    if (problem.empty())
        problem = ResolveDirection(typed.direction, request);
    if (problem.empty())
        problem = OutputChoicesProblem(request);
    if (problem.empty())
        problem = ResolveCommunities(typed.communities, charset, request);
    if (problem.empty())
        problem = ResolveStreetNames(typed, charset, request);
    return problem;
}

}  // namespace

namespace {

// A problem that names the character the index cannot hold: on standard
// error in the terminal's character set, or by its code where it shows
// nothing; in a sheet's cell, which holds index text, by its code.
void NameUnheld(StreetName& name, const std::string& words, const FoldedText& folded, const std::string& charset)
{
    const std::string code = CharacterCode(folded.unheld);
    name.problem =
        words + (IsUnseenCharacter(folded.unheld) ? code : "'" + ToTerminalText(folded.unheld_utf8, charset) + "'");
    name.reason = words + code;
}

}  // namespace

StreetName ReadStreetName(std::string_view typed, const std::string& charset, bool address)
{
    StreetName name;
    std::string utf8;
    FoldedText folded;
    if (ArgumentToUtf8(typed, charset, utf8))
        folded = FoldForIndex(utf8);
    else
        folded.valid = false;
    if (!folded.valid) {
        name.problem =
            "the street name is not valid " + charset + " text; check the terminal's character set (LANG, LC_ALL)";
        name.reason = name.problem;
    } else if (folded.unheld != 0 && (!address || folded.kept_unheld)) {
        NameUnheld(name, "the street index holds no names with ", folded, charset);
    } else {
        name.query = QueryWithoutStrayWhitespace(folded.text);
        name.foreign_words = folded.foreign_words;
        if (name.query.empty() && name.foreign_words != 0)
            NameUnheld(name, "every word of the line is in a script the street index cannot hold, such as ", folded,
                       charset);
    }
    if (!name.problem.empty())
        name.query = QueryWithoutStrayWhitespace(FoldMarked(folded.valid ? std::string_view(utf8) : typed));
    return name;
}

std::vector<std::string> NearestNames(std::string_view word, const std::vector<std::string>& candidates)
{
    int best = LikelyTypoBound(word.size());
    QueryDistance to_word(word);
    std::vector<std::string> nearest;
    for (const std::string& candidate : candidates) {
        const int distance = to_word.ToWhole(candidate, best);
        if (distance > best)
            continue;
        if (distance < best) {
            best = distance;
            nearest.clear();
        }
        if (nearest.size() < kMostTableSuggestions &&
            std::find(nearest.begin(), nearest.end(), candidate) == nearest.end())
            nearest.push_back(candidate);
    }
    return nearest;
}

ParsedArguments ParseArguments(int argc, char* const argv[], const std::string& charset)
{
    ParsedArguments parsed;
    LookupRequest& request = parsed.request;
    TypedCriteria typed;

    optind = 0;  // start afresh, also when called again
    opterr = 0;  // the problems are reported below, with their fix
    int opt = 0;
    while ((opt = getopt_long(argc, argv, GetoptShortOptions(), GetoptLongTable(), nullptr)) != -1) {
        if (const LookupOption* known = OptionWithGetoptValue(opt)) {
            if (known->flag != nullptr)
                request.*known->flag = true;
            else if (known->Repeats())
                (typed.*known->typed_each).emplace_back(optarg);
            else
                typed.*known->typed = optarg;
            continue;
        }
        // A refused long option is the argument before optind; a short one
        // may stand inside a group that optind has not passed yet.
        const char* argument = argv[optind - 1];
        const LookupOption* refused = OptionWithGetoptValue(optopt);
        if (refused != nullptr && refused->value == nullptr) {
            // A value given to a long flag: glibc returns '?' for it, the BSD
            // getopt_long of mingw-w64 ':', so the row decides.
            parsed.error = "option '" + LongOptionAsTyped(argument) + "' takes no value; see --help";
        } else if (opt == ':') {
            const bool is_long = std::strncmp(argument, "--", 2) == 0;
            parsed.error = "option '" + (is_long ? LongOptionAsTyped(argument) : std::string("-") + char(optopt)) +
                           "' needs a value; see --help";
        } else if (optopt == 0) {  // a long option that no row, or more than one, starts with
            parsed.error = RefusedLongOption(argument);
        } else {
            parsed.error = std::string("unknown option '-") + char(optopt) + "'; see --help";
        }
        return parsed;
    }
    if (!request.AsksForASearch())
        return parsed;

    typed.has_street_words = optind < argc;
    for (int i = optind; i < argc; ++i) {
        if (i > optind)
            typed.street_words += ' ';
        typed.street_words += argv[i];
    }
    parsed.error = ResolveCriteria(typed, charset, request);
    return parsed;
}

}  // namespace lookup
