// Street matching and the scan over the index. Free of any toolkit type, so
// that it can be tested, fuzzed and benchmarked without a display.
#pragma once

#include <cstdint>
#include <vector>

#include "street_data.h"
#include "street_rows.h"

// Decides whether an index street name satisfies the query (the typed start
// of the name, or of its rest after a leading article: AfterLeadingArticle,
// street_rules.h), the street type (index into street_types, negative for any)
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

// The same criteria with no street name: the type, direction and community
// filters alone, which every name passes.
inline SearchCriteria WithoutName(const SearchCriteria& criteria)
{
    return {"", criteria.type_index, criteria.direction, criteria.community};
}

// The community test: a prefix test of the record's code against the chosen
// one, case ignored, over the chosen code's length; an empty choice takes
// every record.
bool InCommunity(const char* record_community, const char* chosen);

// InCommunity, then compare() on the name.
bool StreetMatches(const StreetRecord& record, const SearchCriteria& criteria);

// True when the criteria leave every record in: no name, type, direction or
// community (what StreetMatches would say of each record, known at once).
inline bool MatchesEveryRecord(const SearchCriteria& criteria)
{
    return criteria.query[0] == '\0' && criteria.type_index < 0 && criteria.direction[0] == '\0' &&
           criteria.community[0] == '\0';
}

// Asks the processor for the memory a walk over the index reads soon: the
// records ahead, and the text ahead of this record's name (the generated
// index keeps its text in record order). Both come from the program file,
// and a walk that meets each page cold waits on every one. The addresses
// are made as integers, since they may lie past the index's end, where a
// prefetch is harmless: it never faults.
inline void PrefetchAheadOf(const StreetRecord& record)
{
#if defined(__GNUC__) || defined(__clang__)
    constexpr std::uintptr_t kRecordBytesAhead = 2048;
    constexpr std::uintptr_t kTextBytesAhead = 1024;
    const std::uintptr_t records_ahead = reinterpret_cast<std::uintptr_t>(&record) + kRecordBytesAhead;
    const std::uintptr_t text_ahead = reinterpret_cast<std::uintptr_t>(record.name) + kTextBytesAhead;
    __builtin_prefetch(reinterpret_cast<const void*>(records_ahead));  // NOLINT(performance-no-int-to-ptr)
    __builtin_prefetch(reinterpret_cast<const void*>(text_ahead));     // NOLINT(performance-no-int-to-ptr)
#else
    static_cast<void>(record);
#endif
}

// The same ahead of row `i` of an index of rows: the rows ahead, and the
// text ahead of its name.
inline void PrefetchAheadOf(const StreetRows& index, std::uint32_t i)
{
#if defined(__GNUC__) || defined(__clang__)
    constexpr std::uintptr_t kRowBytesAhead = 1024;
    constexpr std::uintptr_t kTextBytesAhead = 1024;
    const std::uintptr_t rows_ahead = reinterpret_cast<std::uintptr_t>(index.rows + i) + kRowBytesAhead;
    const std::uintptr_t text_ahead =
        reinterpret_cast<std::uintptr_t>(index.text + index.rows[i].name) + kTextBytesAhead;
    __builtin_prefetch(reinterpret_cast<const void*>(rows_ahead));  // NOLINT(performance-no-int-to-ptr)
    __builtin_prefetch(reinterpret_cast<const void*>(text_ahead));  // NOLINT(performance-no-int-to-ptr)
#else
    static_cast<void>(index);
    static_cast<void>(i);
#endif
}

// on_record(record) for every record of an index, in index order: a table
// of records up to the one whose name is null, or an index of rows, whose
// records are made as they are reached (valid for the call only).
template <class OnRecord>
void ForEachRecord(const StreetRecord* index, OnRecord&& on_record)
{
    for (const StreetRecord* record = index; record->name != nullptr; ++record) {
        PrefetchAheadOf(*record);
        on_record(*record);
    }
}
template <class OnRecord>
void ForEachRecord(const StreetRows& index, OnRecord&& on_record)
{
    for (std::uint32_t i = 0; i < index.count; ++i) {
        PrefetchAheadOf(index, i);
        on_record(RecordAt(index, i));
    }
}

// The records of an index of rows as a table of records closed by the
// null entry, for what keeps records by their address.
std::vector<StreetRecord> RecordTableOf(const StreetRows& index);

// Calls on_match(record) for every record of the index (either form
// ForEachRecord takes), in index order, that satisfies the criteria.
template <class Index, class OnMatch>
void ForEachMatch(Index index, const SearchCriteria& criteria, OnMatch&& on_match)
{
    // The whole index is the most common large search; it matches nothing.
    if (MatchesEveryRecord(criteria)) {
        ForEachRecord(index, on_match);
        return;
    }
    ForEachRecord(index, [&](const StreetRecord& record) {
        if (StreetMatches(record, criteria))
            on_match(record);
    });
}
