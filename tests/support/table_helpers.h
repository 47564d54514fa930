// Small look-ups in the compiled-in tables, shared by tests and benchmarks.
#pragma once

#include <cstring>
#include <string>

#include "result_columns.h"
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

// One result as the window's grid shows it, a cell per column of the
// results, joined by '|' (the form gui::GridRows reads back).
inline std::string ExpectedGridRow(const StreetRecord& r)
{
    std::string row;
    for (const ResultColumn& column : kResultColumns) {
        if (&column != kResultColumns)
            row += '|';
        row += ColumnText(column, r);
    }
    return row;
}

// The line the search prints for a result.
inline std::string ExpectedOutputLine(const StreetRecord& r)
{
    return std::string("[") + r.name + "] [" + r.page + "] [" + r.community + "]";
}

}  // namespace tables
