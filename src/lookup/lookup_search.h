// The searches vellarin-lookup runs over the compiled-in index: the normal
// one or the one that takes the query at the start of any word of a name
// (--anywhere), over one, several or all communities; and, when they find
// nothing, the street names nearest the query.
#pragma once

#include <string>
#include <vector>

#include "lookup_args.h"
#include "lookup_text.h"
#include "street_data.h"
#include "street_search.h"
#include "street_suggest.h"
#include "street_words.h"

namespace lookup {

// The core's criteria for `query` with the request's type and direction,
// and its community when it chose exactly one: several are tested apart
// (InChosenCommunity).
SearchCriteria CriteriaOf(const LookupRequest& request, const char* query);

// The record lies in one of the request's communities, tested as the core
// tests one.
bool InChosenCommunity(const LookupRequest& request, const StreetRecord& record);

// on_match(record) for every record of the index, in index order, whose
// name `query` starts (or, with --anywhere, one of whose words it starts)
// and that passes the request's type, direction and communities.
template <class OnMatch>
void ForEachRequestedMatch(const LookupRequest& request, const char* query, OnMatch&& on_match)
{
    const SearchCriteria criteria = CriteriaOf(request, query);
    if (request.communities.size() > 1) {
        auto in_chosen = [&](const StreetRecord& record) {
            if (InChosenCommunity(request, record))
                on_match(record);
        };
        if (request.anywhere)
            ForEachAnyWordMatch(streets, criteria, in_chosen);
        else
            ForEachMatch(streets, criteria, in_chosen);
    } else if (request.anywhere) {
        ForEachAnyWordMatch(streets, criteria, on_match);
    } else {
        ForEachMatch(streets, criteria, on_match);
    }
}

// The names nearest the request's query among the records its type,
// direction and communities let through (its start, or with --anywhere any
// word of it, measured), nearest first; none for a query shorter than
// three bytes.
std::vector<StreetSuggestion> NearMisses(const LookupRequest& request);

// What a person is told when nothing matched, without the program's name,
// in the decoder's character set: "no street name starts with 'KINGSWY'",
// and with near misses "; nearest:", then one line per name with its
// communities' names, "  KINGSWAY (Burnaby, Vancouver)".
std::string NoMatchMessage(const LookupRequest& request, const std::vector<StreetSuggestion>& near_misses,
                           const IndexTextDecoder& decoder);

// The same when there are near misses to offer; empty when there are none.
std::string FormatNearMisses(const LookupRequest& request, const std::vector<StreetSuggestion>& near_misses,
                             const IndexTextDecoder& decoder);

}  // namespace lookup
