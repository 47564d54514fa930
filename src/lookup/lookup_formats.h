// The output formats of vellarin-lookup. Index text is Windows-1252; the
// decoder given turns it into the output's character set.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "cp1252.h"
#include "lookup_text.h"
#include "result_columns.h"
#include "street_data.h"

namespace lookup {

// Whether the table and tsv start with their header line (--no-header
// leaves it out, for a program that sorts the lines, say).
enum class Header { shown, left_out };

// One row of the tool's output: a street a search found, and whatever a
// column the tool adds shows beside it.
struct Row {
    const StreetRecord* record = nullptr;
};

// A column of the tool's output: one of the results' columns (result), or
// one the tool puts beside them, whose index text `text` takes from the row.
// Every format takes a list of them.
struct Column {
    const char* label;
    const char* json_key;
    const ResultColumn* result = nullptr;
    const char* (*text)(const Row& row) = nullptr;
};
using Columns = std::vector<Column>;

// kResultColumns, in their order: the columns of a search's output.
const Columns& ResultColumns();

// A row's cell in a column, as index text.
inline const char* CellText(const Column& column, const Row& row)
{
    return column.result != nullptr ? ColumnText(*column.result, *row.record) : column.text(row);
}

// Aligned columns under a header, or without one each as wide as its widest
// cell; nothing at all when there are no rows.
std::string FormatTable(const Columns& columns, const std::vector<Row>& rows, const IndexTextDecoder& decoder,
                        Header header = Header::shown);

// The tsv's header line: the columns' labels separated by tabs, in UTF-8.
std::string TsvHeader(const Columns& columns);

// A column's cell for a field, in UTF-8, where the column shows something
// else than the field (a community's name for its code): made once per
// field and kept.
const std::string& ShownCellUtf8(const ResultColumn& column, const char* field);

// The tsv's lines, one per row: its cells separated by tabs, in UTF-8. The
// index holds no tab or line break (its build checks). Each line is
// measured first, so that a writer can make room for it, then written in
// place, all inline, since the whole index may come through here:
//
//     const std::size_t room = tsv.Measure(row);
//     out.Commit(tsv.Write(out.Room(room)));
class TsvLines {
public:
    explicit TsvLines(const Columns& columns) : columns_(columns), cells_(columns.size()) {}

    // Takes a row's cells; returns the most bytes its line can take (every
    // index byte three in UTF-8).
    std::size_t Measure(const Row& row)
    {
        std::size_t room = cells_.size() + 1;  // the tabs and the line feed
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            const Column& column = columns_[i];
            Cell& cell = cells_[i];
            if (column.result != nullptr && column.result->shown != nullptr) {
                cell.ready = &ShownCellUtf8(*column.result, row.record->*column.result->field);
                room += cell.ready->size();
            } else {
                cell.ready = nullptr;
                cell.text = column.result != nullptr ? row.record->*column.result->field : column.text(row);
                cell.length = std::strlen(cell.text);
                room += 3 * cell.length;
            }
        }
        return room;
    }

    // Writes the line of the row last measured at out, which has the room
    // Measure gave; returns its end.
    char* Write(char* out) const
    {
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            if (i != 0)
                *out++ = '\t';
            const Cell& cell = cells_[i];
            if (cell.ready != nullptr)
                out = std::copy(cell.ready->begin(), cell.ready->end(), out);
            else
                out = cp1252::WriteUtf8(out, cell.text, cell.length);
        }
        *out++ = '\n';
        return out;
    }

private:
    // Index text to write, or its cell made in UTF-8 beforehand.
    struct Cell {
        const char* text = nullptr;
        std::size_t length = 0;
        const std::string* ready = nullptr;
    };
    const Columns& columns_;
    std::vector<Cell> cells_;
};

// One JSON object per line: each column's text under its key, and where a
// column shows something else than its field, the field under its
// json_field_key too.
void AppendJsonRow(std::string& out, const Columns& columns, const Row& row, const IndexTextDecoder& utf8);
// The keys of those objects, in their order.
std::vector<std::string> JsonKeys(const Columns& columns);

// JSON string contents for Windows-1252 text: quote, backslash and control
// bytes escaped, the rest decoded.
void AppendJsonString(std::string& out, const char* index_text, const IndexTextDecoder& utf8);

// The street types with their variants, and the communities with their codes.
std::string FormatTypeList(const IndexTextDecoder& decoder);
std::string FormatCommunityList(const IndexTextDecoder& decoder);

}  // namespace lookup
