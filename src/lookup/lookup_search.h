// The searches vellarin-lookup runs over the compiled-in index: the normal
// one or the one that takes the query at the start of any word of a name
// (--anywhere), over one, several or all communities; and, when they find
// nothing, what a person is told.
#pragma once

#include <string>

#include "address_reader.h"
#include "lookup_args.h"
#include "lookup_text.h"
#include "no_match.h"
#include "street_data.h"
#include "street_request.h"
#include "street_rows.h"

namespace lookup {

// on_match(record) for every record of the index, in index order, whose
// name `query` starts (or, with --anywhere, one of whose words it starts)
// and that passes the request's type, direction and communities. The
// records are made from the index's rows as the scan reaches them: one
// lives for its call only.
template <class OnMatch>
void ForEachRequestedMatch(const LookupRequest& request, const char* query, OnMatch&& on_match)
{
    ::ForEachRequestedMatch(CompiledStreetRows(), request, query, on_match);
}

// The index as a table of records, for the parts that keep a record by its
// address (the address reader, the account of a miss, the nearest names):
// made from the rows on its first call, which a look-up that finds what it
// asks for never makes.
const StreetRecord* IndexRecordTable();

// A no-match as the terminal shows it, without the program's name: the
// lines of `words`, then each nearest name on a line of its own indented
// by two blanks, "  KINGSWAY (Burnaby, Vancouver)", in the decoder's
// character set.
std::string FormatNoMatch(const NoMatchWords& words, const IndexTextDecoder& decoder);

// Why `request` found nothing (ExplainNoMatch: the filters that hid the
// name and where it is), with the nearest names unless --no-suggest turned
// them off.
NoMatch ExplainLookupNoMatch(const LookupRequest& request);

// The compiled-in index's address reader (--address), made on first use.
const AddressReader& IndexAddressReader();

// `query` (index text) read as an address by it, `foreign_words` of the
// line left out before (ReadStreetName).
AddressReading ReadAddress(const std::string& query, std::size_t foreign_words);

// A reading as JSON members, without braces around them: "address" and an
// object of the parts read ("unit", "number", "street", "direction",
// "communities" (their codes), "province", "country", "postal_code"), how
// the street fits ("fit") and the reading in words ("read_as").
std::string AddressJsonMembers(const AddressReading& reading, const IndexTextDecoder& utf8);

// Where a crossing's street meets the other, as a JSON member:
// "where":{"pages":["48"],"squares":["E-81"]}.
std::string WhereJsonMember(const Meeting& where);

// The record passes the request's type, direction and communities, its
// name aside: what --address asks of the streets a reading finds.
bool PassesFilters(const LookupRequest& request, const StreetRecord& record);

// on_match(record) for each street `reading` finds that passes the
// request's filters: the rows of an address with --address.
template <class OnMatch>
void ForEachAddressMatch(const LookupRequest& request, const AddressReading& reading, OnMatch&& on_match)
{
    for (const StreetRecord* record : reading.records) {
        if (PassesFilters(request, *record))
            on_match(*record);
    }
}

// For a query of `request` that found nothing without --address: when it
// reads as an address that finds streets the request's filters let
// through, a line saying how it reads and that --address looks it up;
// otherwise nothing. In the decoder's character set.
std::string AddressHint(const LookupRequest& request, const IndexTextDecoder& decoder);

// What a person is told when `request` found nothing, as FormatNoMatch
// words it: with `explain`, why, as ExplainLookupNoMatch has it, and
// AddressHint; without, only what was looked for, one line, at no cost.
// With --address, how the query was read, one line.
std::string NoMatchMessage(const LookupRequest& request, bool explain, const IndexTextDecoder& decoder);
// The same with `why` worked out already when `explain` (unused without).
std::string NoMatchMessage(const LookupRequest& request, const NoMatch& why, bool explain,
                           const IndexTextDecoder& decoder);

// The same words on one line, for a cell of a sheet (index text): the lines
// joined by "; ", the nearest names after them joined by ", ":
// "no street name starts with 'KINGSWY'; nearest: KINGSWAY (Burnaby,
// Vancouver), KINGSWOOD AVE. (Whistler)". With --address, how the query was
// read ("read as an address: ...").
std::string NoMatchReason(const LookupRequest& request, const NoMatch& why);

}  // namespace lookup
