// Why a search found nothing, and what was likely meant, for both programs:
// the terminal tool writes it on standard error, the window shows it over
// the empty results. Worked out once (ExplainNoMatch) and worded once
// (WordNoMatch), in the index's own text.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "street_data.h"
#include "street_request.h"
#include "street_suggest.h"

struct NoMatch {
    // The streets whose names the query finds with no filter chosen: how
    // many names (each counted once), the one name when there is exactly
    // one, and the codes of their communities in index order, each once.
    // No names when the query finds none, or is empty.
    std::size_t names = 0;
    const char* only_name = nullptr;
    std::vector<const char*> communities;

    // The chosen filters that hid those streets: each one that none of them
    // passes; when every one lets some through but never all at once, all
    // the chosen ones, together.
    bool type_hid = false;
    bool direction_hid = false;
    bool communities_hid = false;
    bool hid_together = false;

    // The names nearest the query among the streets the filters let
    // through (SuggestStreets).
    std::vector<StreetSuggestion> nearest;

    bool FiltersHid() const { return names != 0; }
};

// Whether a no-match's account offers the nearest names, or leaves them
// unsought (the terminal tool's --no-suggest).
enum class NearMisses { sought, left_out };

// Why `request` found nothing in the index; for a request that found
// something the answer means nothing.
NoMatch ExplainNoMatch(const StreetRecord* index, const StreetRequest& request,
                       NearMisses nearest = NearMisses::sought);

// A no-match in words, Windows-1252 text without line ends. The first line
// says what was looked for: "no street name starts with 'KINGSWY'", with
// the chosen filters, "(type AVENUE, in Burnaby)". When the filters hid the
// name, a second line says where it is and which filter hid it: "KINGSWAY
// is in Burnaby and Vancouver; none is an AVENUE". When names are offered,
// the last of these lines ends in "; nearest:" and each name has a line of
// its own with its communities: "KINGSWAY (Burnaby, Vancouver)".
struct NoMatchWords {
    std::vector<std::string> lines;    // what was looked for, then why
    std::vector<std::string> nearest;  // one per name of NoMatch::nearest, in its order
};
NoMatchWords WordNoMatch(const StreetRequest& request, const NoMatch& why);

// A name offered, in words, with its communities: "KINGSWAY (Burnaby,
// Vancouver)".
std::string NearestNameInWords(const StreetSuggestion& suggestion);
