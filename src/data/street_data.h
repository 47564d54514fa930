// The compiled-in street index, its two reference tables and the names
// people use for the communities.
//
// Every table is a constant array closed by an entry whose pointers are all
// null; no count is stored, so readers stop at the first entry whose `name`
// is null. All text is 8-bit (Windows-1252), kept byte for byte.
#pragma once

struct StreetRecord {
    const char* name;       // street name as printed in the atlas index
    const char* community;  // code of a row of `communities`
    const char* page;       // atlas page or pages, free text
    const char* grid;       // grid reference or references, free text
};

struct CommunityEntry {
    const char* name;  // shown to the user
    const char* code;  // as stored in StreetRecord::community
};

struct StreetTypeEntry {
    const char* name;  // full type name, tried first
    // Other spellings tried in order after the name; unused ones are "",
    // never null, and the first empty one ends the list.
    const char* variants[4];
};

// A name people use for a community that `communities` does not hold:
// the short forms of everyday speech, signs and addresses ("PoCo" for Port
// Coquitlam). A name that several rows hold stands for each of their
// communities ("North Van" for N. Vancouver City and N. Vancouver Dist.).
struct CommunityKnownAsEntry {
    const char* name;  // as people write it
    const char* code;  // of a row of `communities`
};

extern const StreetRecord streets[];
extern const CommunityEntry communities[];
extern const CommunityKnownAsEntry kCommunityKnownAs[];
extern const StreetTypeEntry street_types[];

// The rows of a table before its end entry, the first whose name is null:
// no table stores its count.
template <class Row>
int TableRowCount(const Row* table)
{
    int rows = 0;
    while (table[rows].name != nullptr)
        ++rows;
    return rows;
}
