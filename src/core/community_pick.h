// A community as a person types it, for vellarin-lookup's -c: the row that
// PickRow (row_pick.h) reads from CommunityWordTable (word_tables.h), and
// for one the table does not have, the rows most likely meant. Pure: it
// reads only the communities' tables; the words of a message are the
// caller's.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "row_pick.h"
#include "street_data.h"

// PickRow's outcome and rows, as the communities' rows; but for an unknown
// word, rows holds the rows most likely meant, most likely first (maybe
// none).
struct CommunityPick {
    using Outcome = RowPick::Outcome;
    Outcome outcome = Outcome::unknown;
    std::vector<const CommunityEntry*> rows;
};

// At most this many rows of a table are suggested for a word it does not
// have: an unknown community, an unknown street type.
inline constexpr std::size_t kMostTableSuggestions = 4;

// The communities that `text` names whole: the name, the code or a name
// people use, case, blanks, full stops and hyphens ignored ("burnaby", "BU",
// "N Vancouver City", "poco", "north van"); none when it names none. What an
// address's last words are read by, where a start of a name is no name.
std::vector<const CommunityEntry*> CommunitiesCalled(std::string_view text);

// Reads `typed` (Windows-1252, case ignored as FoldCp1252 folds it) as
// PickRow reads it from CommunityWordTable: a name people use ("poco", and
// "north van" for both North Vancouvers), a whole code or name ("bu",
// "Burnaby"), a start of the names ("Vanc", "Port"), of the codes ("P.",
// "nv") or every typed word a word of the name ("moody", "north",
// "vancouver dist"); found or ambiguous as PickRow says.
// Otherwise unknown, with suggestions: the rows whose names share the most
// of the typed words (WordsShared: "north burnaby" shares one with
// N. Vancouver City and Dist. and one with Burnaby). Among the rows that
// share as many words, the nearer name by edit distance comes first, then
// table order. When no row shares a word, the rows whose name or code is
// within one edit per three typed bytes (at least one), nearest first.
// Empty text is unknown with no suggestions: an empty community means any
// community, which the caller decides before asking.
CommunityPick PickCommunity(std::string_view typed);
