// The columns of a search's results, in the order they stand. The window's
// grid (labels, widths, cells, what a screen reader hears), the terminal
// tool's table, tsv and JSON, and the tests all read them from here, so a
// new column is a new row of kResultColumns plus whatever only it needs
// (its field in StreetRecord, say).
#pragma once

#include <iterator>

#include "street_data.h"
#include "street_rules.h"

struct ResultColumn {
    // The column's header in the window's grid and the tool's table and tsv;
    // the window shows it through the translation look-up, as its captions.
    const char* label;
    // Its width in the window, in device-independent pixels.
    int window_width;
    // How the window tells a screen reader a cell of the cursor's row: one
    // %s for the cell's text ("page %s", since a page number alone is only a
    // number); translated like the label.
    const char* spoken;
    // Its key in the tool's JSON.
    const char* json_key;
    // The record's field the column is filled from, and what the column
    // shows for it: a function of the field's text alone, or null where that
    // is the field itself.
    const char* StreetRecord::*field;
    const char* (*shown)(const char* field);
    // Where shown changes the field, the tool's JSON also gives the field
    // itself, under this key after json_key's; null for none.
    const char* json_field_key;
};

inline constexpr ResultColumn kResultColumns[] = {
    {"Street Name", 180, "%s", "name", &StreetRecord::name, nullptr, nullptr},
    {"Page", 70, "page %s", "page", &StreetRecord::page, nullptr, nullptr},
    {"Grid Reference", 100, "%s", "grid", &StreetRecord::grid, nullptr, nullptr},
    {"Community", 150, "%s", "community", &StreetRecord::community, CommunityDisplayName, "community_code"},
};
inline constexpr int kResultColumnCount = static_cast<int>(std::size(kResultColumns));

// What a column shows for a record: index text, as stored (Windows-1252).
inline const char* ColumnText(const ResultColumn& column, const StreetRecord& record)
{
    const char* field = record.*column.field;
    return column.shown != nullptr ? column.shown(field) : field;
}
