/*
 * Turns rows of look-up results into the text of the table, the tsv and JSON Lines, and lists the
 * street types and the communities. OutputColumns builds the column list that the row formats work
 * from, and a cell is passed along as null-terminated index text. The table and the two lists are
 * padded while a character is still one byte, and decoded afterwards. TsvLines and JsonLines
 * prepare in their constructors what their lines have in common, then take one row after another;
 * TsvLines holds only the row last measured, so that row must be written before the next is
 * measured.
 */
#include "lookup_formats.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cp1252.h"
#include "street_rules.h"

namespace lookup {

namespace {

constexpr const char* kGap = "  ";

// Appends cells separated by kGap, each padded to its width up to the last
// that is not empty, so that no line ends in blanks of the table's own.
void AppendRow(std::string& out, const std::vector<const char*>& cells, const std::vector<std::size_t>& widths)
{
    // The first cell stays even when it is empty, so a row of empty cells still gives a line. Of
    // "A", "", "B", "" three cells are printed, the empty one padded so that B keeps its column.
    std::size_t shown = cells.size();
    while (shown > 1 && cells[shown - 1][0] == '\0')
        --shown;
    for (std::size_t i = 0; i < shown; ++i) {
        out += cells[i];
        if (i + 1 == shown)
            break;
        // The subtraction is unsigned and would wrap to a huge count for a cell longer than its
        // width, so the widths must cover every row passed in. A cell of 5 bytes in a width of 8
        // gets 3 blanks, then the gap.
        out.append(widths[i] - std::strlen(cells[i]), ' ');
        out += kGap;
    }
    out += '\n';
}

}  // namespace

const Columns& ResultColumns()
{
    // Made on the first call and shared from then on. Its entries point into kResultColumns
    // itself, and TsvLines compares those pointers to check the order.
    static const Columns kColumns = [] {
        Columns made;
        for (const ResultColumn& column : kResultColumns)
            made.push_back({column.label, column.json_key, &column, nullptr});
        return made;
    }();
    return kColumns;
}

const Column& QueryColumn()
{
    // Passes row.query on as it is, where the reason and where columns turn null into empty text:
    // a row shown with this column needs its query set, since the formats read the cell as a
    // string. The same goes for the reading column.
    static const Column kColumn{"Query", "query", nullptr, [](const Row& row) { return row.query; }};
    return kColumn;
}

const Column& ReasonColumn()
{
    static const Column kColumn{"Reason", "reason", nullptr,
                                [](const Row& row) { return row.reason != nullptr ? row.reason : ""; }};
    return kColumn;
}

const Column& ReadingColumn()
{
    static const Column kColumn{"Read As", "read_as", nullptr, [](const Row& row) { return row.reading; }};
    return kColumn;
}

const Column& WhereColumn()
{
    static const Column kColumn{"Where", "where", nullptr,
                                [](const Row& row) { return row.where != nullptr ? row.where : ""; }};
    return kColumn;
}

Columns OutputColumns(bool tagged, bool read_as_address, bool json)
{
    // The results must stay one unbroken block, as TsvLines accepts nothing else. Tagged addresses
    // outside JSON get two columns before it and two after, which uses up the 4 of kMostAdded.
    Columns columns;
    if (tagged)
        columns.push_back(QueryColumn());
    if (read_as_address && !json)
        columns.push_back(ReadingColumn());
    const Columns& results = ResultColumns();
    columns.insert(columns.end(), results.begin(), results.end());
    if (read_as_address && !json)
        columns.push_back(WhereColumn());
    if (tagged)
        columns.push_back(ReasonColumn());
    return columns;
}

std::string FormatTable(const Columns& columns, const std::vector<Row>& rows, const IndexTextDecoder& decoder,
                        Header header)
{
    std::vector<const char*> labels;
    for (const Column& column : columns)
        labels.push_back(column.label);
    std::vector<std::vector<const char*>> cells;
    cells.reserve(rows.size());
    for (const Row& row : rows) {
        cells.emplace_back();
        for (const Column& column : columns)
            cells.back().push_back(CellText(column, row));
    }
    return FormatCellTable(labels, cells, decoder, header);
}

std::string FormatCellTable(const std::vector<const char*>& labels, const std::vector<std::vector<const char*>>& rows,
                            const IndexTextDecoder& decoder, Header header)
{
    std::string out;
    if (rows.empty())
        return out;
    // Index text has one byte, and so one column on the screen, per character.
    std::vector<std::size_t> widths(labels.size(), 0);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // A label left out must not count, or a long one would widen a column of short cells.
        if (header == Header::shown)
            widths[i] = std::strlen(labels[i]);
        for (const std::vector<const char*>& cells : rows)
            widths[i] = std::max(widths[i], std::strlen(cells[i]));
    }
    std::string line;
    if (header == Header::shown) {
        AppendRow(line, labels, widths);
        decoder.Append(out, line);
    }
    for (const std::vector<const char*>& cells : rows) {
        line.clear();
        AppendRow(line, cells, widths);
        decoder.Append(out, line);
    }
    return out;
}

std::string TsvHeader(const Columns& columns)
{
    std::string header;
    for (const Column& column : columns) {
        if (&column != &columns.front())
            header += '\t';
        cp1252::AppendUtf8(header, column.label, cp1252::kReplacementUtf8);
    }
    return header + '\n';
}

// A field whose slot another took goes to the next free one, so that how
// the linker happened to place the fields costs nothing; with every slot
// taken, the last one is made again, which costs time, never a wrong cell.
const std::string& ShownCells::Of(const char* field)
{
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(field));
    // The top 7 bits of the 64-bit product give a slot from 0 to 127, which fits a kSlots of 128;
    // changing kSlots means changing the shift too.
    std::size_t at = (address * 0x9E3779B97F4A7C15u) >> 57;
    // At most 127 steps, wrapping at the end: from slot 5 the last one tried is slot 4.
    for (std::size_t tried = 1; slots_[at].field != field && slots_[at].field != nullptr && tried < kSlots; ++tried)
        at = (at + 1) % kSlots;
    Slot& slot = slots_[at];
    // Refilling a slot overwrites its string, so a reference returned earlier keeps its text only
    // until another field takes the slot. TsvLines asks each column's cache once per row, so the
    // cells of one row cannot disturb each other.
    if (slot.field != field) {
        slot.field = field;
        slot.cell.clear();
        cp1252::AppendUtf8(slot.cell, column_.shown(field), cp1252::kReplacementUtf8);
    }
    return slot.cell;
}

TsvLines::TsvLines(const Columns& columns)
{
    const Columns& results = ResultColumns();
    while (leading_count_ < columns.size() && columns[leading_count_].result == nullptr)
        ++leading_count_;
    // The sizes are compared first because their difference is unsigned and would wrap with too
    // few columns. The limit on that difference also keeps the loop below inside added_.
    bool in_order = columns.size() >= results.size() && columns.size() - results.size() <= kMostAdded &&
                    leading_count_ + results.size() <= columns.size();
    if (in_order) {
        added_count_ = columns.size() - results.size();
        for (std::size_t i = 0; i < added_count_; ++i) {
            // Past the leading columns the index jumps over the results: with 2 leading columns
            // and n results, i = 2 reads column 2 + n.
            const Column& added = columns[i < leading_count_ ? i : i + results.size()];
            in_order = in_order && added.result == nullptr && added.text != nullptr;
            added_[i] = added.text;
        }
        for (std::size_t i = 0; i < results.size(); ++i)
            in_order = in_order && columns[leading_count_ + i].result == results[i].result;
    }
    if (!in_order) {
        std::fprintf(stderr,
                     "vellarin-lookup: a tsv line takes up to %zu columns of its own, around the results' %d in their "
                     "order\n",
                     kMostAdded, kResultColumnCount);
        std::abort();
    }
    for (int i = 0; i < kResultColumnCount; ++i) {
        if (kResultColumns[i].shown != nullptr)
            shown_[i] = std::make_unique<ShownCells>(kResultColumns[i]);
    }
}

std::size_t TsvLines::NoResults()
{
    // Static because ready_ keeps its address, which Write follows after this method has returned.
    static const std::string kEmpty;
    // Without this reset Write would repeat the result cells of the row measured before.
    for (int i = 0; i < kResultColumnCount; ++i) {
        text_[i] = "";
        length_[i] = 0;
        ready_[i] = &kEmpty;
    }
    return 0;
}

void AppendJsonString(std::string& out, const char* index_text, const IndexTextDecoder& utf8)
{
    std::string escaped;
    for (const char* p = index_text; *p != '\0'; ++p) {
        // Unsigned, since where char is signed a byte such as 0xE9 would be negative and pass for
        // a control byte below.
        const auto byte = static_cast<unsigned char>(*p);
        switch (byte) {
        case '"': escaped += "\\\""; break;
        case '\\': escaped += "\\\\"; break;
        case '\b': escaped += "\\b"; break;
        case '\f': escaped += "\\f"; break;
        case '\n': escaped += "\\n"; break;
        case '\r': escaped += "\\r"; break;
        case '\t': escaped += "\\t"; break;
        default:
            if (byte < 0x20) {
                char code[8];
                std::snprintf(code, sizeof code, "\\u%04x", byte);
                escaped += code;
            } else {
                escaped += *p;
            }
        }
    }
    // Decoding can follow escaping because the escapes are ASCII, which has the same bytes in
    // Windows-1252 and UTF-8.
    utf8.Append(out, escaped);
}

namespace {

// Each field of a row's JSON object in order, as a key and its index text:
// a column's text under its json_key, then, where the column shows
// something else than its field, the field under json_field_key. Without a
// row, the keys alone (the texts null).
template <class Field>
void ForEachJsonField(const Columns& columns, const Row* row, Field field)
{
    for (const Column& column : columns) {
        field(column.json_key, row != nullptr ? CellText(column, *row) : nullptr);
        const ResultColumn* result = column.result;
        if (result != nullptr && result->json_field_key != nullptr)
            field(result->json_field_key, row == nullptr           ? nullptr
                                          : row->record != nullptr ? row->record->*result->field
                                                                   : "");
    }
}

}  // namespace

JsonLines::JsonLines(const Columns& columns) : columns_(columns)
{
    ForEachJsonField(columns, nullptr, [this](const char* key, const char*) {
        // The first entry opens the object, as in {"query":", and each later one first closes the
        // text before it, as in ","reason":". Keys go in unescaped, so they must need no escaping.
        before_.push_back(std::string(before_.empty() ? "{\"" : "\",\"") + key + "\":\"");
    });
}

void JsonLines::Append(std::string& out, const Row& row, const IndexTextDecoder& utf8, std::string_view members) const
{
    std::size_t field = 0;
    // The same walk as in the constructor, so field counts through before_ in step with the texts.
    ForEachJsonField(columns_, &row, [&](const char*, const char* text) {
        out += before_[field++];
        AppendJsonString(out, text, utf8);
    });
    // Closes the last text, which has no later entry of before_ to do it.
    out += '"';
    if (!members.empty()) {
        out += ',';
        out += members;
    }
    out += "}\n";
}

std::vector<std::string> JsonKeys(const Columns& columns)
{
    std::vector<std::string> keys;
    ForEachJsonField(columns, nullptr, [&keys](const char* key, const char*) { keys.push_back(key); });
    return keys;
}

std::string FormatTypeList(const IndexTextDecoder& decoder)
{
    std::size_t width = 0;
    for (const StreetTypeEntry* type = street_types; type->name != nullptr; ++type)
        width = std::max(width, std::strlen(type->name));
    std::string list;
    for (const StreetTypeEntry* type = street_types; type->name != nullptr; ++type) {
        const StreetTypeWords words = TypeWordsOf(*type);
        list += words.word[0];
        // A type with one word gets no padding, so its line ends without blanks. The first variant
        // starts in a shared column, and the rest follow after one blank each.
        for (int i = 1; i < words.count; ++i) {
            if (i == 1)
                list.append(width - words.length[0] + std::strlen(kGap), ' ');
            else
                list += ' ';
            list += words.word[i];
        }
        list += '\n';
    }
    return decoder.Decode(list);
}

std::string FormatCommunityList(const IndexTextDecoder& decoder)
{
    std::size_t width = 0;
    for (const CommunityEntry* entry = communities; entry->name != nullptr; ++entry)
        width = std::max(width, std::strlen(entry->code));
    std::string list;
    for (const CommunityEntry* entry = communities; entry->name != nullptr; ++entry) {
        list += entry->code;
        // With a widest code of 5 bytes, a code of 3 gets 2 + 2 = 4 blanks, so the names line up.
        list.append(width - std::strlen(entry->code) + std::strlen(kGap), ' ');
        list += entry->name;
        list += '\n';
    }
    return decoder.Decode(list);
}

}  // namespace lookup
