#include "lookup_args.h"

#include <algorithm>
#include <cstring>

#include <getopt.h>

#include "street_data.h"
#include "lookup_text.h"
#include "street_rules.h"
#include "strnicmp.h"

namespace lookup {

namespace {
// The values of the options without a short form.
enum LongOnly { kListTypes = 256, kListCommunities, kVersion };
}  // namespace

const option kOptions[] = {
    {"type", required_argument, nullptr, 't'},
    {"direction", required_argument, nullptr, 'd'},
    {"community", required_argument, nullptr, 'c'},
    {"format", required_argument, nullptr, 'f'},
    {"count", no_argument, nullptr, 'n'},
    {"list-types", no_argument, nullptr, kListTypes},
    {"list-communities", no_argument, nullptr, kListCommunities},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};
// The leading ':' has missing values reported as ':' rather than '?'.
const char* const kShortOptions = ":t:d:c:f:nh";

const FormatName kFormatNames[] = {
    {"table", OutputFormat::table},  // aligned columns, the terminal's character set
    {"tsv", OutputFormat::tsv},      // tab-separated, UTF-8
    {"json", OutputFormat::json},    // JSON Lines, UTF-8
    {"lines", OutputFormat::lines},  // the window's output lines, Windows-1252
    {nullptr, OutputFormat::automatic},
};

namespace {

bool SameWord(std::string_view a, const char* b)
{
    return a.size() == std::strlen(b) && compat::_strnicmp(a.data(), b, a.size()) == 0;
}

bool IsOptionValue(int value)
{
    for (const option* o = kOptions; o->name != nullptr; ++o) {
        if (o->val == value)
            return true;
    }
    return false;
}

// The long option as typed, without any "=value".
std::string LongOptionAsTyped(const char* argument)
{
    const char* equals = std::strchr(argument, '=');
    return equals == nullptr ? std::string(argument) : std::string(argument, equals);
}

std::string UnknownLongOption(const char* argument)
{
    const std::string typed = LongOptionAsTyped(argument);
    std::vector<std::string> candidates;
    for (const option* o = kOptions; o->name != nullptr; ++o) {
        if (std::strncmp(o->name, typed.c_str() + 2, typed.size() - 2) == 0)
            candidates.push_back(std::string("--") + o->name);
    }
    if (candidates.size() < 2)
        return "unknown option '" + typed + "'; see --help";
    std::string list;
    for (const std::string& c : candidates)
        list += (list.empty() ? "" : ", ") + c;
    return "option '" + typed + "' is ambiguous (" + list + "); see --help";
}

std::string WithNearest(std::string message, std::string_view word, const std::vector<std::string>& candidates)
{
    const std::vector<std::string> nearest = NearestNames(word, candidates);
    if (nearest.empty())
        return message;
    message += " (nearest: ";
    for (std::size_t i = 0; i < nearest.size(); ++i)
        message += (i == 0 ? "" : ", ") + nearest[i];
    return message + ")";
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

std::vector<std::string> CommunityWords()
{
    std::vector<std::string> words;
    for (const CommunityEntry* entry = communities; entry->name != nullptr; ++entry) {
        words.emplace_back(entry->code);
        words.emplace_back(entry->name);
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

// The criteria from the option values, or the first problem with them.
std::string ResolveCriteria(LookupRequest& request, const std::string& format, const std::string& type,
                            const std::string& direction, const std::string& community, const std::string& street_words,
                            const std::string& charset)
{
    if (!format.empty()) {
        const FormatName* known = kFormatNames;
        while (known->name != nullptr && format != known->name)
            ++known;
        if (known->name == nullptr)
            return "unknown format '" + format + "'; use " + FormatNameList();
        request.format = known->format;
    }

    // Type and community names are matched in the index's character set; an
    // argument that cannot be converted names no row.
    if (!type.empty()) {
        const IndexText word = ToIndexText(type, charset);
        request.type_index = word.status == IndexText::Status::ok ? FindStreetType(word.text) : -1;
        if (request.type_index < 0)
            return WithNearest("unknown street type '" + type + "'; see --list-types", word.text, AllStreetTypeWords());
    }

    // Index names carry capital direction letters; a small one is taken as
    // its capital.
    if (!direction.empty()) {
        char letter = direction.size() == 1 ? direction[0] : '\0';
        if (letter >= 'a' && letter <= 'z')
            letter = static_cast<char>(letter - 'a' + 'A');
        if (!IsDirectionLetter(letter))
            return "unknown direction '" + direction + "'; use N, S, E or W";
        request.direction.assign(1, letter);
    }

    if (!community.empty()) {
        const IndexText word = ToIndexText(community, charset);
        if (word.status == IndexText::Status::ok)
            request.community = FindCommunityCode(word.text);
        if (request.community.empty())
            return WithNearest("unknown community '" + community + "'; see --list-communities", word.text,
                               CommunityWords());
    }

    const IndexText query = ToIndexText(street_words, charset);
    switch (query.status) {
    case IndexText::Status::ok: request.query = QueryWithoutStrayWhitespace(query.text); break;
    case IndexText::Status::invalid:
        return "the street name is not valid " + charset + " text; check the terminal's character set (LANG, LC_ALL)";
    case IndexText::Status::unrepresentable:
        if (query.offending.empty())
            return "cannot convert the street name to the index's character set, Windows-1252 (iconv has no "
                   "converter)";
        return "the street index holds no names with '" + FromUtf8(query.offending, charset) + "'";
    }
    return std::string();
}

std::size_t EditDistance(std::string_view a, std::string_view b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const bool same = compat::FoldCp1252(static_cast<unsigned char>(a[i - 1])) ==
                              compat::FoldCp1252(static_cast<unsigned char>(b[j - 1]));
            const std::size_t next = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = row[j];
            row[j] = next;
        }
    }
    return row[b.size()];
}

}  // namespace

int FindStreetType(std::string_view word)
{
    int row = 0;
    for (const StreetTypeEntry* type = street_types; type->name != nullptr; ++type, ++row) {
        const StreetTypeWords words = TypeWordsOf(*type);
        for (int i = 0; i < words.count; ++i) {
            if (SameWord(word, words.word[i]))
                return row;
        }
    }
    return -1;
}

std::string FindCommunityCode(std::string_view word)
{
    for (const CommunityEntry* entry = communities; entry->name != nullptr; ++entry) {
        if (SameWord(word, entry->code) || SameWord(word, entry->name))
            return entry->code;
    }
    return std::string();
}

std::vector<std::string> NearestNames(std::string_view word, const std::vector<std::string>& candidates)
{
    // One slip in three letters, at least one, is still a likely typo.
    std::size_t best = std::max<std::size_t>(1, word.size() / 3);
    std::vector<std::string> nearest;
    for (const std::string& candidate : candidates) {
        const std::size_t distance = EditDistance(word, candidate);
        if (distance > best)
            continue;
        if (distance < best) {
            best = distance;
            nearest.clear();
        }
        if (nearest.size() < 4 && std::find(nearest.begin(), nearest.end(), candidate) == nearest.end())
            nearest.push_back(candidate);
    }
    return nearest;
}

ParsedArguments ParseArguments(int argc, char* const argv[], const std::string& charset)
{
    ParsedArguments parsed;
    LookupRequest& request = parsed.request;
    std::string format;
    std::string type;
    std::string direction;
    std::string community;

    optind = 0;  // start afresh, also when called again
    opterr = 0;  // the problems are reported below, with their fix
    int opt = 0;
    while ((opt = getopt_long(argc, argv, kShortOptions, kOptions, nullptr)) != -1) {
        switch (opt) {
        case 't': type = optarg; break;
        case 'd': direction = optarg; break;
        case 'c': community = optarg; break;
        case 'f': format = optarg; break;
        case 'n': request.count_only = true; break;
        case 'h': request.help = true; break;
        case kVersion: request.version = true; break;
        case kListTypes: request.list_types = true; break;
        case kListCommunities: request.list_communities = true; break;
        case ':': {
            const char* argument = argv[optind - 1];
            const std::string name =
                std::strncmp(argument, "--", 2) == 0 ? LongOptionAsTyped(argument) : std::string("-") + char(optopt);
            parsed.error = "option '" + name + "' needs a value; see --help";
            return parsed;
        }
        default:  // '?'
            if (optopt == 0)
                parsed.error = UnknownLongOption(argv[optind - 1]);
            else if (IsOptionValue(optopt))
                parsed.error = "option '" + LongOptionAsTyped(argv[optind - 1]) + "' takes no value; see --help";
            else
                parsed.error = std::string("unknown option '-") + char(optopt) + "'; see --help";
            return parsed;
        }
    }
    if (request.help || request.version || request.list_types || request.list_communities)
        return parsed;

    std::string street_words;
    for (int i = optind; i < argc; ++i) {
        if (i > optind)
            street_words += ' ';
        street_words += argv[i];
    }
    parsed.error = ResolveCriteria(request, format, type, direction, community, street_words, charset);
    return parsed;
}

}  // namespace lookup
