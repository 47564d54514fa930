// Street matching and the scan over the index. Free of any toolkit type, so
// that it can be tested, fuzzed and benchmarked without a display.
#pragma once

#include "street_data.h"

// Decides whether an index street name satisfies the query (the typed start
// of the name), the street type (index into street_types, negative for any)
// and the direction (only its first character is used, empty for any).
// Returns 0 for yes and 1 for no. Allocates nothing per call (the street type
// words are measured once, on the first search by type) and reads no byte outside
// the NUL-terminated strings it is given.
int compare(const char* name, const char* query, int type_index, const char* direction);

// The four criteria of one search; all strings NUL-terminated, never null.
struct SearchCriteria {
    const char* query;
    int type_index;
    const char* direction;
    const char* community;  // empty for any community
};

// Community prefix test (case ignored, over the chosen code's length), then
// compare() on the name.
bool street_matches(const StreetRecord& record, const SearchCriteria& criteria);

// True when the criteria leave every record in: no name, type, direction or
// community (what street_matches would say of each record, known at once).
inline bool matches_every_record(const SearchCriteria& criteria)
{
    return criteria.query[0] == '\0' && criteria.type_index < 0 && criteria.direction[0] == '\0' &&
           criteria.community[0] == '\0';
}

// Calls on_match(record) for every record of the index, in index order, that
// satisfies the criteria. The walk stops at the record whose name is null.
template <class OnMatch>
void for_each_match(const StreetRecord* index, const SearchCriteria& criteria, OnMatch&& on_match)
{
    // The whole index is the most common large search; it matches nothing.
    if (matches_every_record(criteria)) {
        for (const StreetRecord* record = index; record->name != nullptr; ++record)
            on_match(*record);
        return;
    }
    for (const StreetRecord* record = index; record->name != nullptr; ++record) {
        if (street_matches(*record, criteria))
            on_match(*record);
    }
}
