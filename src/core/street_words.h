// The words of a street name, for the search that takes the query at the
// start of any word of the name ("HASTINGS" also finds "EAST HASTINGS ST."),
// not only at its first. The window keeps the normal search (compare); this
// one sits beside it and shares every other rule with it.
#pragma once

#include <cstddef>

#include "street_data.h"
#include "street_search.h"

// A word starts at the name's first byte and after each blank and each of the
// marks the index puts between words: '.', ',', '-', '/', '(', ')' and '&'
// ("A.P.A RD", "ASTORIA CR.,CT.", "ABBOTSFORD-MISSION HWY.",
// "AGASSIZ/ROSEDALE HWY.", "RHUM & EIGG DR."). An apostrophe or a colon
// stays inside its word, as in "O'BRIEN RD." and "PIPEHO:M RD.": BRIEN
// starts no word. The street type and the direction letter are words like
// any other, so "ST" finds "HIGH ST." and "PARK" finds "CEDAR PARK N.": a
// type word is often a name's own word too, and `-t` is the way to ask for
// a type.
constexpr bool IsWordSeparator(char c)
{
    switch (c) {
    case ' ':
    case '.':
    case ',':
    case '-':
    case '/':
    case '(':
    case ')':
    case '&': return true;
    default: return false;
    }
}

// True when `query` (case ignored, as the normal search folds Windows-1252)
// is the text at the start of some word of `name`, and runs on from there as
// far as it goes, over blanks and later words ("HASTINGS ST" is found in
// "EAST HASTINGS ST."). An empty query is found in every name. A name that
// the normal search's name test accepts is always accepted here too: its
// start is a word start, and so is the rest after a leading "THE ".
bool NameHasWordStarting(const char* name, const char* query);

// StreetMatches with the name test above: the community, the street type and
// the direction exactly as the normal search decides them.
bool StreetMatchesAnyWord(const StreetRecord& record, const SearchCriteria& criteria);

// ForEachMatch with the word-anywhere name test: on_match(record) for every
// record of the index, in index order, that StreetMatchesAnyWord accepts.
template <class Index, class OnMatch>
void ForEachAnyWordMatch(Index index, const SearchCriteria& criteria, OnMatch&& on_match)
{
    ForEachRecord(index, [&](const StreetRecord& record) {
        if (StreetMatchesAnyWord(record, criteria))
            on_match(record);
    });
}
