// The output formats of vellarin-lookup. Index text is Windows-1252; the
// decoder given turns it into the output's character set.
#pragma once

#include <string>
#include <vector>

#include "street_data.h"
#include "lookup_text.h"

namespace lookup {

// Aligned columns under a header; nothing at all when there are no matches.
std::string FormatTable(const std::vector<const StreetRecord*>& matches, const IndexTextDecoder& decoder);

// A header line, then one line per record: name, page, grid, community name,
// separated by tabs. The index holds no tab or line break (its build checks).
void AppendTsvHeader(std::string& out);
void AppendTsvRecord(std::string& out, const StreetRecord& record, const IndexTextDecoder& utf8);

// One JSON object per line with the keys name, page, grid, community and
// community_code.
void AppendJsonRecord(std::string& out, const StreetRecord& record, const IndexTextDecoder& utf8);

// JSON string contents for Windows-1252 text: quote, backslash and control
// bytes escaped, the rest decoded.
void AppendJsonString(std::string& out, const char* index_text, const IndexTextDecoder& utf8);

// The street types with their variants, and the communities with their codes.
std::string FormatTypeList(const IndexTextDecoder& decoder);
std::string FormatCommunityList(const IndexTextDecoder& decoder);

}  // namespace lookup
