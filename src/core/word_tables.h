// The data tables as people type their rows: the words each row of the
// street types and of the communities is known by, for PickRow and
// RowForTypedWord (row_pick.h). Row i of each is row i of its table.
#pragma once

#include "row_pick.h"

// Row i is street_types[i]: its name, then its variants.
const WordTable& StreetTypeWordTable();

// Row i is communities[i]: its name, then its code, then the names people
// use for it (kCommunityKnownAs, in that table's order).
const WordTable& CommunityWordTable();
