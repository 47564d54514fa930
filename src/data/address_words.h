// The words the address reader knows besides the street names, the street
// types and the communities, in English and in French: each with what it is
// and what it stands for. One table: the reader labels a line's words from
// it, and the handbook's lists and the test-line generator are checked
// against it. The street types' own words come from `street_types`; this
// table holds only the forms that table does not.
#pragma once

enum class AddressWordKind {
    direction,       // a compass direction; means the index's letters ("SW")
    type,            // a street type form `street_types` lacks; means its row's name, or "HWY"
    type_before,     // a type written before the name, as French does ("rue Alberta"); means its row's name
    name_form,       // a word of a name the index writes otherwise ("saint"); means the index's word ("st")
    ordinal,         // an ordinal spelled out ("second"); means its figures ("2nd")
    joined_prefix,   // a prefix written apart from the rest of its word ("mc donald")
    unit,            // comes before a unit's text ("suite 200")
    unit_alone,      // a unit with no text of its own ("bsmt", "rear")
    floor,           // a floor, after its ordinal or before its number ("6th floor", "étage 2")
    province,        // the province
    country,         // the country
    region,          // a region that holds several communities ("metro vancouver")
    post_box,        // a post office box, before its number ("po box 40", "c.p. 500")
    station,         // a postal station, before its name ("stn main")
    rural_route,     // a rural route, before its number ("rr 6")
    crossing,        // joins two streets that cross ("&", "at", "et")
    crossing_lead,   // opens a crossing ("corner of")
    crossing_range,  // "A between B and C": where A meets B or C
    abbreviation,    // a word the communities' names shorten ("pt" of "Pt. Moody"); means the word ("port")
    // A new kind goes above this line, and kAddressWordKinds counts to it.
};
inline constexpr int kAddressWordKinds = static_cast<int>(AddressWordKind::abbreviation) + 1;

struct AddressWord {
    // Folded (lower case, as FoldCp1252 folds), without full stops; the words
    // of a phrase parted by one blank ("po box").
    const char* text;
    AddressWordKind kind;
    const char* means;  // what it stands for, where its kind says; "" otherwise
};

// Closed by a row whose text is null.
extern const AddressWord kAddressWords[];
