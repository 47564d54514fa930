#include "street_tsv.h"

#include <array>
#include <cstdio>
#include <map>
#include <vector>

#include "cp1252.h"
#include "street_data.h"
#include "street_rows.h"

namespace street_tsv {
namespace {

constexpr std::array<const char*, 4> kFieldNames = {"name", "community", "page", "grid"};

bool KnownCommunity(std::string_view code)
{
    for (const CommunityEntry* row = communities; row->name != nullptr; ++row) {
        if (code == row->code)
            return true;
    }
    return false;
}

// The first NUL, control byte other than TAB or byte without a Windows-1252
// character, as a reason; empty if none.
std::string FindBadByte(std::string_view line)
{
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        if (((byte >= 0x20 && byte != 0x7F) || byte == '\t') && cp1252::IsDefined(byte))
            continue;
        const std::string column = " at column " + std::to_string(i + 1);
        if (byte == 0x00)
            return "NUL byte" + column;
        if (byte == '\r')
            return "carriage return (0x0D)" + column + "; line ends must be LF only";
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", byte);
        if (!cp1252::IsDefined(byte))
            return std::string("byte ") + hex + column + " has no character in Windows-1252";
        return std::string("control byte ") + hex + column;
    }
    return {};
}

}  // namespace

ParsedLine ParseRecordLine(std::string_view line)
{
    ParsedLine result;
    result.error = FindBadByte(line);
    if (!result.error.empty())
        return result;

    std::array<std::string_view, 4> fields;
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        const std::string_view field =
            line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
        if (count < fields.size())
            fields[count] = field;
        ++count;
        if (tab == std::string_view::npos)
            break;
        start = tab + 1;
    }
    if (count != fields.size()) {
        result.error = "expected 4 TAB-separated fields (name, community, page, grid), found " + std::to_string(count);
        return result;
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].empty()) {
            result.error = std::string("empty ") + kFieldNames[i] + " field";
            return result;
        }
    }
    if (!KnownCommunity(fields[1])) {
        result.error = "unknown community code '" + std::string(fields[1]) + "' (not a code of the community table)";
        return result;
    }
    result.fields = {fields[0], fields[1], fields[2], fields[3]};
    return result;
}

std::string CppStringLiteral(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + 2);
    out += '"';
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\' || c == '?') {
            out += '\\';
            out += c;
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            out += '\\';
            out += static_cast<char>('0' + ((byte >> 6) & 7));
            out += static_cast<char>('0' + ((byte >> 3) & 7));
            out += static_cast<char>('0' + (byte & 7));
        }
    }
    out += '"';
    return out;
}

namespace {

// The index's text as a few char arrays of one literal each, every field
// followed by its NUL. A block stays under the 64 KiB that some compilers
// allow one string literal.
class TextBlocks {
public:
    // Places the field and returns the expression that points at it.
    std::string Add(std::string_view field)
    {
        if (block_used_ + field.size() + 1 > kBlockLimit)
            EndBlock();
        if (block_used_ == 0)
            blocks_ += "const char kText" + std::to_string(block_count_) + "[] =";
        std::string place = "kText" + std::to_string(block_count_) + " + " + std::to_string(block_used_);
        std::string bytes(field);
        bytes += '\0';
        blocks_ += "\n    " + CppStringLiteral(bytes);
        block_used_ += bytes.size();
        return place;
    }

    std::string Finish()
    {
        EndBlock();
        return std::move(blocks_);
    }

private:
    static constexpr std::size_t kBlockLimit = 32 * 1024;

    void EndBlock()
    {
        if (block_used_ == 0)
            return;
        blocks_ += ";\n";
        ++block_count_;
        block_used_ = 0;
    }

    std::string blocks_;
    std::size_t block_count_ = 0;
    std::size_t block_used_ = 0;
};

}  // namespace

namespace {

// The records of the whole file, in order, or the first problem in
// `result`: the steps both layouts share.
bool ParseIndex(std::string_view text, std::vector<RecordFields>& records, Conversion& result)
{
    std::size_t line_number = 0;
    std::size_t start = 0;
    while (start < text.size() || line_number == 0) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        ++line_number;
        if (line_number == 1) {
            if (line != kHeaderLine) {
                std::string control = FindBadByte(line);
                result.line = 1;
                result.error = control.empty() ? "missing header line \"name<TAB>community<TAB>page<TAB>grid\""
                                               : "header line: " + control;
                return false;
            }
        } else {
            const ParsedLine parsed = ParseRecordLine(line);
            if (!parsed.Ok()) {
                result.line = line_number;
                result.error = parsed.error;
                return false;
            }
            records.push_back(parsed.fields);
        }
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    if (records.empty()) {
        result.line = line_number + 1;
        result.error = "no records after the header line";
        return false;
    }
    return true;
}

}  // namespace

Conversion Convert(std::string_view text)
{
    Conversion result;
    std::vector<RecordFields> records;
    if (!ParseIndex(text, records, result))
        return result;
    std::string source =
        "// Generated from streets.tsv by streets_tsv_to_cpp. Do not edit: change the\n"
        "// TSV file and rebuild.\n"
        "#include \"street_data.h\"\n"
        "\n"
        "namespace {\n"
        "\n"
        "// Each record's name, page and grid, in record order, so that a walk over\n"
        "// the index reads its text front to back instead of all over the table.\n";
    std::string table = "const StreetRecord streets[] = {\n";
    TextBlocks blocks;
    for (const RecordFields& f : records) {
        // Community codes repeat; as plain literals they share one copy each.
        const std::string name = blocks.Add(f.name);
        const std::string page = blocks.Add(f.page);
        const std::string grid = blocks.Add(f.grid);
        table.append("    {").append(name).append(", ").append(CppStringLiteral(f.community));
        table.append(", ").append(page).append(", ").append(grid).append("},\n");
    }
    source += blocks.Finish();
    source += "\n}  // namespace\n\n";
    source += table;
    source += "    {nullptr, nullptr, nullptr, nullptr},\n};\n";
    result.source = std::move(source);
    return result;
}

namespace {

// The text block of the offsets layout: the community codes first, each
// once, then each record's name, page and grid, every field followed by
// its NUL. Only the offsets of the fields are kept.
class OffsetText {
public:
    std::size_t Add(std::string_view field)
    {
        const std::size_t at = bytes_.size();
        bytes_.append(field.data(), field.size());
        bytes_ += '\0';
        return at;
    }

    std::size_t CodeAt(std::string_view code)
    {
        const auto known = codes_.find(std::string(code));
        if (known != codes_.end())
            return known->second;
        const std::size_t at = Add(code);
        codes_.emplace(std::string(code), at);
        return at;
    }

    // The block as one literal of concatenated pieces of a line each (its
    // own closing NUL follows the last field's), as a compiler reads it.
    std::string Literal() const
    {
        std::string out;
        constexpr std::size_t kPiece = 64;
        for (std::size_t at = 0; at < bytes_.size(); at += kPiece)
            out += "\n    " + CppStringLiteral(std::string_view(bytes_).substr(at, kPiece));
        return out;
    }

private:
    std::string bytes_;
    std::map<std::string, std::size_t> codes_;
};

// A record's row, or why its fields do not fit one: the page and grid are
// reached from the field before them by one byte, the community by two.
std::string RowOf(const RecordFields& f, OffsetText& text, std::string& row)
{
    if (f.name.size() + 1 > kMostRowStep)
        return "name of " + std::to_string(f.name.size()) + " bytes; a row reaches at most " +
               std::to_string(kMostRowStep - 1);
    if (f.page.size() + 1 > kMostRowStep)
        return "page of " + std::to_string(f.page.size()) + " bytes; a row reaches at most " +
               std::to_string(kMostRowStep - 1);
    const std::size_t community = text.CodeAt(f.community);
    if (community > kMostCodeOffset)
        return "community code past the first " + std::to_string(kMostCodeOffset + 1) + " bytes of the text";
    const std::size_t name = text.Add(f.name);
    text.Add(f.page);
    text.Add(f.grid);
    if (name > kMostNameOffset)
        return "the text passes " + std::to_string(kMostNameOffset) + " bytes";
    row = "    {" + std::to_string(name) + "u, " + std::to_string(community) + "u, " +
          std::to_string(f.name.size() + 1) + "u, " + std::to_string(f.page.size() + 1) + "u},\n";
    return {};
}

}  // namespace

Conversion ConvertToOffsets(std::string_view text)
{
    Conversion result;
    std::vector<RecordFields> records;
    if (!ParseIndex(text, records, result))
        return result;
    OffsetText block;
    // The codes before any record, so that every one lies within the
    // community's reach.
    for (const RecordFields& f : records)
        block.CodeAt(f.community);
    std::string rows;
    for (std::size_t i = 0; i < records.size(); ++i) {
        std::string row;
        std::string problem = RowOf(records[i], block, row);
        if (!problem.empty()) {
            result.line = i + 2;  // after the header line
            result.error = problem;
            return result;
        }
        rows += row;
    }
    result.source =
        "// Generated from streets.tsv by streets_tsv_to_cpp --offsets. Do not edit:\n"
        "// change the TSV file and rebuild.\n"
        "#include \"street_rows.h\"\n"
        "\n"
        "// The community codes, then each record's name, page and grid, in record\n"
        "// order.\n"
        "const char kStreetText[] =" +
        block.Literal() + ";\n\nconst StreetRow kStreetRows[] = {\n" + rows +
        "};\n\nconst std::uint32_t kStreetRowCount = " + std::to_string(records.size()) + "u;\n";
    return result;
}

}  // namespace street_tsv
