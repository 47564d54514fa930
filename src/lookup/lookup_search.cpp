#include "lookup_search.h"

#include "street_rules.h"

namespace lookup {

SearchCriteria CriteriaOf(const LookupRequest& request, const char* query)
{
    const char* community = request.communities.size() == 1 ? request.communities.front().c_str() : "";
    return {query, request.type_index, request.direction.c_str(), community};
}

bool InChosenCommunity(const LookupRequest& request, const StreetRecord& record)
{
    if (request.communities.empty())
        return true;
    for (const std::string& code : request.communities) {
        if (InCommunity(record.community, code.c_str()))
            return true;
    }
    return false;
}

std::vector<StreetSuggestion> NearMisses(const LookupRequest& request)
{
    StreetSuggester suggester(request.query, request.anywhere ? NamePart::any_word : NamePart::start);
    if (!suggester.Active())
        return {};
    // The other filters exactly as the search applied them: its own scan
    // with an empty query, which every name passes.
    ForEachRequestedMatch(request, "", [&suggester](const StreetRecord& record) { suggester.Consider(record); });
    return suggester.Suggestions();
}

std::string NoMatchMessage(const LookupRequest& request, const std::vector<StreetSuggestion>& near_misses,
                           const IndexTextDecoder& decoder)
{
    // Made in index text and decoded whole: the query and the names may
    // hold its letters above 127.
    std::string text = request.anywhere ? "no street name has a word starting with '" : "no street name starts with '";
    text += request.query + (near_misses.empty() ? "'\n" : "'; nearest:\n");
    for (const StreetSuggestion& suggestion : near_misses) {
        text += "  ";
        text += suggestion.name;
        for (std::size_t i = 0; i < suggestion.communities.size(); ++i) {
            text += i == 0 ? " (" : ", ";
            text += CommunityDisplayName(suggestion.communities[i]);
        }
        text += suggestion.communities.empty() ? "\n" : ")\n";
    }
    return decoder.Decode(text);
}

std::string FormatNearMisses(const LookupRequest& request, const std::vector<StreetSuggestion>& near_misses,
                             const IndexTextDecoder& decoder)
{
    return near_misses.empty() ? std::string() : NoMatchMessage(request, near_misses, decoder);
}

}  // namespace lookup
