#include "no_match.h"

#include <cstring>
#include <string_view>
#include <unordered_set>

#include "cp1252.h"
#include "street_rules.h"

namespace {

// Where a name is: at most this many communities by name, then how many more.
constexpr std::size_t kMostPlacesNamed = 4;

const char* CodeText(const char* code) { return code; }
const char* CodeText(const std::string& code) { return code.c_str(); }

// The names of communities, by their codes, in the same order.
template <class Code>
std::vector<std::string> CommunityNames(const std::vector<Code>& codes)
{
    std::vector<std::string> names;
    names.reserve(codes.size());
    for (const Code& code : codes)
        names.emplace_back(CommunityDisplayName(CodeText(code)));
    return names;
}

const char* TypeName(const StreetRequest& request) { return street_types[request.type_index].name; }

// "an AVENUE", "a STREET".
std::string WithArticle(const char* type)
{
    const bool vowel = type[0] != '\0' && std::strchr("AEIOU", type[0]) != nullptr;
    return (vowel ? "an " : "a ") + std::string(type);
}

std::string InChosenCommunities(const StreetRequest& request)
{
    return "in " + JoinWords(CommunityNames(request.communities), " or ");
}

std::string TheDirection(const StreetRequest& request) { return "the direction " + request.direction.substr(0, 1); }

// The query in quotes, as a message says it back, a character that would
// not be seen by its code: 'KINGS<U+00AD>WAY'.
std::string Quoted(std::string_view query)
{
    std::string text = "'";
    for (const char byte : query) {
        const char32_t character = cp1252::ToCharacter(static_cast<unsigned char>(byte));
        if (IsUnseenCharacter(character))
            text += CharacterCode(character);
        else
            text += byte;
    }
    return text + "'";
}

// "no street name starts with 'KINGSWAY' (type AVENUE, direction N, in Burnaby)"
std::string LookedFor(const StreetRequest& request)
{
    std::string text;
    if (request.query.empty())
        text = "no street found";
    else if (request.anywhere)
        text = "no street name has a word starting with " + Quoted(request.query);
    else
        text = "no street name starts with " + Quoted(request.query);
    std::vector<std::string> filters;
    if (request.type_index >= 0)
        filters.push_back(std::string("type ") + TypeName(request));
    if (!request.direction.empty())
        filters.push_back("direction " + request.direction.substr(0, 1));
    if (!request.communities.empty())
        filters.push_back(InChosenCommunities(request));
    if (!filters.empty())
        text += " (" + JoinWords(filters, ", ") + ")";
    return text;
}

// "none is an AVENUE", "none is in Burnaby", or for filters that hid the
// streets only together, "none is an AVENUE in Burnaby".
std::string WhatNoneIs(const StreetRequest& request, const NoMatch& why)
{
    if (!why.hid_together) {
        std::vector<std::string> clauses;
        if (why.type_hid)
            clauses.push_back("none is " + WithArticle(TypeName(request)));
        if (why.direction_hid)
            clauses.push_back("none has " + TheDirection(request));
        if (why.communities_hid)
            clauses.push_back("none is " + InChosenCommunities(request));
        return JoinWords(clauses, " and ");
    }
    std::string text;
    if (why.type_hid) {
        text = "none is " + WithArticle(TypeName(request));
        if (why.direction_hid)
            text += " with " + TheDirection(request);
    } else {
        text = "none";
        if (why.direction_hid)
            text += " with " + TheDirection(request);
        text += " is";
    }
    if (why.communities_hid)
        text += " " + InChosenCommunities(request);
    return text;
}

// "KINGSWAY is in Burnaby and Vancouver; none is an AVENUE"
std::string WhereTheNameIs(const StreetRequest& request, const NoMatch& why)
{
    std::string text;
    if (why.only_name != nullptr && why.names == 1) {
        text = std::string(why.only_name) + " is";
    } else {
        text = std::to_string(why.names) + " street names " +
               (request.anywhere ? "have a word starting with " : "start with ") + Quoted(request.query) + ",";
    }
    text += " in " + JoinWords(CommunityNames(why.communities), " and ", kMostPlacesNamed);
    return text + "; " + WhatNoneIs(request, why);
}

}  // namespace

NoMatch ExplainNoMatch(const StreetRecord* index, const StreetRequest& request, NearMisses nearest)
{
    NoMatch why;
    if (nearest == NearMisses::sought)
        why.nearest = SuggestStreets(index, request);
    const bool type_chosen = request.type_index >= 0;
    const bool direction_chosen = !request.direction.empty();
    const bool communities_chosen = !request.communities.empty();
    if (request.query.empty() || !(type_chosen || direction_chosen || communities_chosen))
        return why;

    // The streets the name alone finds, and whether each filter lets any
    // of them through on its own: compare() with no name tests the type or
    // the direction alone.
    StreetRequest name_alone;
    name_alone.query = request.query;
    name_alone.anywhere = request.anywhere;
    std::unordered_set<std::string_view> names;
    bool type_passes = false;
    bool direction_passes = false;
    bool communities_pass = false;
    ForEachRequestedMatch(index, name_alone, request.query.c_str(), [&](const StreetRecord& record) {
        names.insert(record.name);
        AddCommunityOf(why.communities, record);
        type_passes = type_passes || compare(record.name, "", request.type_index, "") == 0;
        direction_passes = direction_passes || compare(record.name, "", -1, request.direction.c_str()) == 0;
        communities_pass = communities_pass || InChosenCommunity(request, record);
    });
    why.names = names.size();
    if (why.names == 0)
        return why;
    if (why.names == 1)
        why.only_name = names.begin()->data();
    why.type_hid = type_chosen && !type_passes;
    why.direction_hid = direction_chosen && !direction_passes;
    why.communities_hid = communities_chosen && !communities_pass;
    if (!why.type_hid && !why.direction_hid && !why.communities_hid) {
        why.hid_together = true;
        why.type_hid = type_chosen;
        why.direction_hid = direction_chosen;
        why.communities_hid = communities_chosen;
    }
    return why;
}

NoMatchWords WordNoMatch(const StreetRequest& request, const NoMatch& why)
{
    NoMatchWords words;
    words.lines.push_back(LookedFor(request));
    if (why.FiltersHid())
        words.lines.push_back(WhereTheNameIs(request, why));
    if (why.nearest.empty())
        return words;
    words.lines.back() += "; nearest:";
    for (const StreetSuggestion& suggestion : why.nearest)
        words.nearest.push_back(NearestNameInWords(suggestion));
    return words;
}

std::string NearestNameInWords(const StreetSuggestion& suggestion)
{
    std::string line = suggestion.name;
    if (!suggestion.communities.empty())
        line += " (" + JoinWords(CommunityNames(suggestion.communities), ", ") + ")";
    return line;
}
