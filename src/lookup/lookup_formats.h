// The output formats of vellarin-lookup. Index text is Windows-1252; the
// decoder given turns it into the output's character set.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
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
// column the tool adds shows beside it; or, without a street, a query of a
// file that found nothing, its result cells empty.
struct Row {
    const StreetRecord* record = nullptr;
    const char* query = nullptr;    // the query that found it (index text), for QueryColumn()
    const char* reason = nullptr;   // why nothing was found (index text), for ReasonColumn(); null for a street
    const char* reading = nullptr;  // how the query was read as an address (index text), for ReadingColumn()
    const char* where = nullptr;    // where a crossing's street meets the other (index text), for WhereColumn()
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

// The column a look-up of a file's names (--file) adds before the results':
// the query that found each row, "Query", under the JSON key "query".
const Column& QueryColumn();

// The column a look-up of a file's names adds after the results', so that
// every query has a row: why a query found nothing ("Reason", under the
// JSON key "reason"), empty beside a street.
const Column& ReasonColumn();

// The column a look-up of addresses (--address) adds before the results':
// how the line was read ("KINGSWAY in Burnaby; the number left out"),
// "Read As". JSON gives the reading as an object instead (AddressJson).
const Column& ReadingColumn();

// The column a look-up of addresses adds after the results': where the
// street of a crossing meets the other ("page 48, E-81"), "Where"; empty
// for a line that is no crossing. JSON gives it as an object instead
// (WhereJsonMember).
const Column& WhereColumn();

// The columns of a look-up's output: QueryColumn() when each result
// carries its query, ReadingColumn() when the queries are read as
// addresses (not in JSON), then the results', then WhereColumn() when
// they are read as addresses (not in JSON), then ReasonColumn() when each
// result carries its query.
Columns OutputColumns(bool tagged, bool read_as_address, bool json);

// A row's cell in a column, as index text: empty in a result column of a
// row without a street.
inline const char* CellText(const Column& column, const Row& row)
{
    if (column.result == nullptr)
        return column.text(row);
    return row.record != nullptr ? ColumnText(*column.result, *row.record) : "";
}

// Aligned columns under a header, or without one each as wide as its widest
// cell; nothing at all when there are no rows. A line ends at its last
// cell that is not empty.
std::string FormatTable(const Columns& columns, const std::vector<Row>& rows, const IndexTextDecoder& decoder,
                        Header header = Header::shown);
// The same for cells of the tool's own (index text), a vector per row, as
// many as there are labels.
std::string FormatCellTable(const std::vector<const char*>& labels, const std::vector<std::vector<const char*>>& rows,
                            const IndexTextDecoder& decoder, Header header = Header::shown);

// The tsv's header line: the columns' labels separated by tabs, in UTF-8.
std::string TsvHeader(const Columns& columns);

// A column's cells in UTF-8 where the column shows something else than its
// field (a community's name for its code): each made once per field and
// kept by the field's address, since the index repeats a few dozen
// community codes 12,000 times.
class ShownCells {
public:
    explicit ShownCells(const ResultColumn& column) : column_(column) {}
    const std::string& Of(const char* field);

private:
    struct Slot {
        const char* field = nullptr;
        std::string cell;
    };
    static constexpr std::size_t kSlots = 128;
    const ResultColumn& column_;
    Slot slots_[kSlots];
};

// The tsv's lines, one per row: its cells separated by tabs, in UTF-8. The
// index holds no tab or line break (its build checks). Each line is
// measured first, so that a writer can make room for it, then written in
// place, all inline, since the whole index may come through here:
//
//     const std::size_t room = tsv.Measure(row);
//     out.Commit(tsv.Write(out.Room(room)));
//
// The columns are those the tool adds before the results' (their `text`
// given), the results' columns, ResultColumns(), which are known when the
// program is built and so are written without a loop or a test per cell,
// then those the tool adds after them.
class TsvLines {
public:
    static constexpr std::size_t kMostAdded = 4;
    // Columns in another order are a programming error: the program stops
    // with a message.
    explicit TsvLines(const Columns& columns);

    // Takes a row's cells; returns the most bytes its line can take (every
    // index byte three in UTF-8).
    std::size_t Measure(const Row& row)
    {
        std::size_t room = added_count_ + kResultColumnCount;  // the tabs and the line feed
        for (std::size_t i = 0; i < added_count_; ++i) {
            added_text_[i] = added_[i](row);
            added_length_[i] = std::strlen(added_text_[i]);
            room += 3 * added_length_[i];
        }
        if (row.record == nullptr)
            return room + NoResults();
        return room + MeasureResults(*row.record, std::make_index_sequence<kResultColumnCount>());
    }

    // Writes the line of the row last measured at out, which has the room
    // Measure gave; returns its end.
    char* Write(char* out) const
    {
        for (std::size_t i = 0; i < leading_count_; ++i)
            out = WriteAdded(out, i);
        out = WriteResults(out, std::make_index_sequence<kResultColumnCount>());
        for (std::size_t i = leading_count_; i < added_count_; ++i)
            out = WriteAdded(out, i);
        out[-1] = '\n';
        return out;
    }

private:
    char* WriteAdded(char* out, std::size_t i) const
    {
        out = cp1252::WriteUtf8(out, added_text_[i], added_length_[i]);
        *out++ = '\t';
        return out;
    }

    // A row without a street: every result cell empty.
    std::size_t NoResults();

    template <std::size_t... column>
    std::size_t MeasureResults(const StreetRecord& record, std::index_sequence<column...>)
    {
        return (MeasureResult<column>(record) + ...);
    }
    template <std::size_t column>
    std::size_t MeasureResult(const StreetRecord& record)
    {
        constexpr const ResultColumn& kColumn = kResultColumns[column];
        if constexpr (kColumn.shown != nullptr) {
            ready_[column] = &shown_[column]->Of(record.*kColumn.field);
            return ready_[column]->size();
        } else {
            text_[column] = record.*kColumn.field;
            length_[column] = std::strlen(text_[column]);
            return 3 * length_[column];
        }
    }

    template <std::size_t... column>
    char* WriteResults(char* out, std::index_sequence<column...>) const
    {
        ((out = WriteResult<column>(out)), ...);
        return out;
    }
    template <std::size_t column>
    char* WriteResult(char* out) const
    {
        if constexpr (kResultColumns[column].shown != nullptr)
            out = std::copy(ready_[column]->begin(), ready_[column]->end(), out);
        else
            out = cp1252::WriteUtf8(out, text_[column], length_[column]);
        *out++ = '\t';
        return out;
    }

    // The columns the tool adds, the first leading_count_ of them before the
    // results', and the row last measured: their index text.
    std::size_t added_count_ = 0;
    std::size_t leading_count_ = 0;
    const char* (*added_[kMostAdded])(const Row& row) = {};
    const char* added_text_[kMostAdded] = {};
    std::size_t added_length_[kMostAdded] = {};
    // The results' columns of the row last measured: the index text of each
    // cell to write, or, where the column shows something else than its
    // field, its cell made in UTF-8 beforehand.
    std::unique_ptr<ShownCells> shown_[kResultColumnCount];
    const char* text_[kResultColumnCount] = {};
    std::size_t length_[kResultColumnCount] = {};
    const std::string* ready_[kResultColumnCount] = {};
};

// JSON Lines, an object per row: each column's text under its key, and
// where a column shows something else than its field, the field under its
// json_field_key too. What comes between the texts is made once.
class JsonLines {
public:
    explicit JsonLines(const Columns& columns);
    // `members`, when not empty, is JSON of the caller's own: members
    // ("key":value, comma-separated) that end the object.
    void Append(std::string& out, const Row& row, const IndexTextDecoder& utf8,
                std::string_view members = std::string_view()) const;

private:
    Columns columns_;
    // Before each text: the object's start or the end of the text before
    // it, then the text's key.
    std::vector<std::string> before_;
};

// The keys of those objects, in their order.
std::vector<std::string> JsonKeys(const Columns& columns);

// JSON string contents for Windows-1252 text: quote, backslash and control
// bytes escaped, the rest decoded.
void AppendJsonString(std::string& out, const char* index_text, const IndexTextDecoder& utf8);

// The street types with their variants, and the communities with their codes.
std::string FormatTypeList(const IndexTextDecoder& decoder);
std::string FormatCommunityList(const IndexTextDecoder& decoder);

}  // namespace lookup
