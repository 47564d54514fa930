// The output formats of vellarin-lookup. Index text is Windows-1252; the
// decoder given turns it into the output's character set.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cp1252.h"
#include "lookup_text.h"
#include "street_data.h"

namespace lookup {

// Whether the table and tsv start with their header line (--no-header
// leaves it out, for a program that sorts the lines, say).
enum class Header { shown, left_out };

// The column, and the JSON key, that carries the query of each result of a
// look-up from a file (--file), before the others.
inline constexpr const char* kQueryColumn = "Query";
inline constexpr const char* kQueryKey = "query";

// Aligned columns under a header, or without one each as wide as its widest
// cell; nothing at all when there are no matches. With a query (index text),
// a first column holds it in every row.
std::string FormatTable(const std::vector<const StreetRecord*>& matches, const IndexTextDecoder& decoder,
                        Header header = Header::shown, const std::string* query = nullptr);

// A header line, then one line per record: name, page, grid, community name,
// separated by tabs, in UTF-8. The index holds no tab or line break (its
// build checks).
inline constexpr const char* kTsvHeader = "Street Name\tPage\tGrid Reference\tCommunity\n";

// One record's tsv line: its name, page and grid, measured once, and its
// community's cell, ready in UTF-8 with the line feed, so that a writer can
// make room for the line before it is written.
struct TsvLine {
    static constexpr std::size_t kIndexFields = 3;
    const char* field[kIndexFields];
    std::size_t length[kIndexFields];
    const std::string* community_cell;
    // The most bytes WriteTsvLine can write: every index byte three in UTF-8.
    std::size_t Room() const { return 3 * (length[0] + length[1] + length[2]) + kIndexFields + community_cell->size(); }
};
// The last cell of a tsv line for a community code: its shown name in UTF-8
// and the line feed.
const std::string& CommunityCell(const char* code);

// This and WriteTsvLine are inline: the whole index may come through them.
inline TsvLine TsvLineOf(const StreetRecord& record)
{
    return {{record.name, record.page, record.grid},
            {std::strlen(record.name), std::strlen(record.page), std::strlen(record.grid)},
            &CommunityCell(record.community)};
}

// Writes the line at out, which has line.Room() bytes; returns its end.
inline char* WriteTsvLine(char* out, const TsvLine& line)
{
    for (std::size_t i = 0; i < TsvLine::kIndexFields; ++i) {
        out = cp1252::WriteUtf8(out, line.field[i], line.length[i]);
        *out++ = '\t';
    }
    return std::copy(line.community_cell->begin(), line.community_cell->end(), out);
}

// One JSON object per line with the keys name, page, grid, community and
// community_code; with a query (index text), led by the key query.
void AppendJsonRecord(std::string& out, const StreetRecord& record, const IndexTextDecoder& utf8,
                      const std::string* query = nullptr);

// JSON string contents for Windows-1252 text: quote, backslash and control
// bytes escaped, the rest decoded.
void AppendJsonString(std::string& out, std::string_view index_text, const IndexTextDecoder& utf8);

// The street types with their variants, and the communities with their codes.
std::string FormatTypeList(const IndexTextDecoder& decoder);
std::string FormatCommunityList(const IndexTextDecoder& decoder);

}  // namespace lookup
