// Small look-ups in the compiled-in tables, shared by tests and benchmarks.
#pragma once

#include <cstring>
#include <string>

#include "street_data.h"

namespace tables {

inline int IndexSize() { return TableRowCount(streets); }

// The row of a street type, or -1 when the table has no such type.
inline int TypeIndex(const char* type_name)
{
    for (int i = 0; street_types[i].name != nullptr; ++i) {
        if (std::strcmp(street_types[i].name, type_name) == 0)
            return i;
    }
    return -1;
}

// The name the results grid shows for a community code: the community's
// name, or the code itself when no row has it.
inline std::string CommunityName(const char* code)
{
    for (const CommunityEntry* c = communities; c->name != nullptr; ++c) {
        if (std::strcmp(c->code, code) == 0)
            return c->name;
    }
    return code;
}

// One result as the window's grid shows it, cells joined by '|' (the form
// gui::GridRows reads back), and as the search prints it.
inline std::string ExpectedGridRow(const StreetRecord& r)
{
    return std::string(r.name) + '|' + r.page + '|' + r.grid + '|' + CommunityName(r.community);
}

inline std::string ExpectedOutputLine(const StreetRecord& r)
{
    return std::string("[") + r.name + "] [" + r.page + "] [" + r.community + "]";
}

}  // namespace tables
