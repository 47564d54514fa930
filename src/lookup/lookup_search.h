// The searches vellarin-lookup runs over the compiled-in index: the normal
// one or the one that takes the query at the start of any word of a name
// (--anywhere), over one, several or all communities; and, when they find
// nothing, what a person is told.
#pragma once

#include <string>

#include "lookup_args.h"
#include "lookup_text.h"
#include "no_match.h"
#include "street_data.h"
#include "street_request.h"

namespace lookup {

// on_match(record) for every record of the index, in index order, whose
// name `query` starts (or, with --anywhere, one of whose words it starts)
// and that passes the request's type, direction and communities.
template <class OnMatch>
void ForEachRequestedMatch(const LookupRequest& request, const char* query, OnMatch&& on_match)
{
    ::ForEachRequestedMatch(streets, request, query, on_match);
}

// A no-match as the terminal shows it, without the program's name: the
// lines of `words`, then each nearest name on a line of its own indented
// by two blanks, "  KINGSWAY (Burnaby, Vancouver)", in the decoder's
// character set.
std::string FormatNoMatch(const NoMatchWords& words, const IndexTextDecoder& decoder);

// Why `request` found nothing (ExplainNoMatch: the filters that hid the
// name and where it is), with the nearest names unless --no-suggest turned
// them off.
NoMatch ExplainLookupNoMatch(const LookupRequest& request);

// What a person is told when `request` found nothing, as FormatNoMatch
// words it: with `explain`, why, as ExplainLookupNoMatch has it; without,
// only what was looked for, one line, at no cost.
std::string NoMatchMessage(const LookupRequest& request, bool explain, const IndexTextDecoder& decoder);
// The same with `why` worked out already (an empty NoMatch for one line).
std::string NoMatchMessage(const LookupRequest& request, const NoMatch& why, const IndexTextDecoder& decoder);

// The same words on one line, for a cell of a sheet (index text): the lines
// joined by "; ", the nearest names after them joined by ", ":
// "no street name starts with 'KINGSWY'; nearest: KINGSWAY (Burnaby,
// Vancouver), KINGSWOOD AVE. (Whistler)".
std::string NoMatchReason(const LookupRequest& request, const NoMatch& why);

}  // namespace lookup
