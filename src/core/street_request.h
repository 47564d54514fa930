// What one search asks for, as both programs take it: the street name, where
// in a name it may stand, and the filters, with any number of communities.
// The window chooses at most one community and never the word-anywhere
// search; the terminal tool may choose several and either.
#pragma once

#include <string>
#include <vector>

#include "street_data.h"
#include "street_search.h"
#include "street_words.h"

struct StreetRequest {
    std::string query;      // Windows-1252; empty for any name
    bool anywhere = false;  // the query may start any word of a name, not only the first
    int type_index = -1;    // row of street_types, -1 for any
    std::string direction;  // "N", "S", "E", "W" or empty for any
    // Codes of communities, each once, in the order chosen; a street in any
    // of them matches. Empty for any community.
    std::vector<std::string> communities;
};

// The core's criteria for `query` with the request's type and direction,
// and its community when it chose exactly one: several are tested apart
// (InChosenCommunity).
SearchCriteria CriteriaOf(const StreetRequest& request, const char* query);

// The record lies in one of the request's communities, tested as the core
// tests one; any record when it chose none.
bool InChosenCommunity(const StreetRequest& request, const StreetRecord& record);

// The record passes the request's type, direction and communities, its name
// aside: what ForEachFilteredRecord lets through.
bool PassesRequestFilters(const StreetRequest& request, const StreetRecord& record);

// on_match(record) for every record of the index (a table of records or of
// rows), in index order, whose name `query` starts (or, with `anywhere`, one of whose words it starts)
// and that passes the request's type, direction and communities.
template <class Index, class OnMatch>
void ForEachRequestedMatch(Index index, const StreetRequest& request, const char* query, OnMatch&& on_match)
{
    const SearchCriteria criteria = CriteriaOf(request, query);
    if (request.communities.size() > 1) {
        auto in_chosen = [&](const StreetRecord& record) {
            if (InChosenCommunity(request, record))
                on_match(record);
        };
        if (request.anywhere)
            ForEachAnyWordMatch(index, criteria, in_chosen);
        else
            ForEachMatch(index, criteria, in_chosen);
    } else if (request.anywhere) {
        ForEachAnyWordMatch(index, criteria, on_match);
    } else {
        ForEachMatch(index, criteria, on_match);
    }
}

// on_record(record) for every record the request's type, direction and
// communities let through, whatever its name: the search with no street
// name, which every name passes.
template <class Index, class OnRecord>
void ForEachFilteredRecord(Index index, const StreetRequest& request, OnRecord&& on_record)
{
    ForEachRequestedMatch(index, request, "", on_record);
}
