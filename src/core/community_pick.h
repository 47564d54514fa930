// A community as a person types it: by code or name, whole or by a start
// that only one row has, and for one the table does not have, the rows most
// likely meant. Pure: it reads only the communities table; the words of a
// message are the caller's.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "street_data.h"

struct CommunityPick {
    enum class Outcome {
        found,      // rows holds the one row
        ambiguous,  // rows holds every row whose name or code the text starts, in table order
        unknown,    // rows holds the rows most likely meant, most likely first; maybe none
    };
    Outcome outcome = Outcome::unknown;
    std::vector<const CommunityEntry*> rows;
};

// At most this many rows of a table are suggested for a word it does not
// have: an unknown community, an unknown street type.
inline constexpr std::size_t kMostTableSuggestions = 4;

// Reads `typed` (Windows-1252, case ignored as FoldCp1252 folds it), in
// this order:
// 1. the whole code or the whole name of a row (the first such row): found;
// 2. a start of the names and codes of exactly one row ("Vanc", "Pitt",
//    "P.Me" or "p."): found; of several ("Port", "N. Vancouver"): ambiguous;
// 3. otherwise unknown, with suggestions: the rows whose names share the
//    most of the typed words ("north vancouver" and "N Vancouver" share two
//    words with N. Vancouver City and N. Vancouver Dist., one with
//    Vancouver); a typed word is shared with a word of the name that it
//    equals or starts ("van" and Vancouver), or with an abbreviated one that
//    starts it ("north" and "N.", "district" and "Dist."). Among the rows
//    that share as many words, the nearer name by edit distance comes first,
//    then table order. When no row shares a word, the rows whose name or
//    code is within one edit per three typed bytes (at least one), nearest
//    first.
// Empty text is unknown with no suggestions: an empty community means any
// community, which the caller decides before asking.
CommunityPick PickCommunity(std::string_view typed);
