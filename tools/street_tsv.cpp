#include "street_tsv.h"

#include <array>
#include <cstdio>

#include "cp1252.h"
#include "street_data.h"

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

Conversion Convert(std::string_view text)
{
    Conversion result;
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

    std::size_t line_number = 0;
    std::size_t records = 0;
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
                return result;
            }
        } else {
            const ParsedLine parsed = ParseRecordLine(line);
            if (!parsed.Ok()) {
                result.line = line_number;
                result.error = parsed.error;
                return result;
            }
            const RecordFields& f = parsed.fields;
            // Community codes repeat; as plain literals they share one copy each.
            const std::string name = blocks.Add(f.name);
            const std::string page = blocks.Add(f.page);
            const std::string grid = blocks.Add(f.grid);
            table.append("    {").append(name).append(", ").append(CppStringLiteral(f.community));
            table.append(", ").append(page).append(", ").append(grid).append("},\n");
            ++records;
        }
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    if (records == 0) {
        result.line = line_number + 1;
        result.error = "no records after the header line";
        return result;
    }
    source += blocks.Finish();
    source += "\n}  // namespace\n\n";
    source += table;
    source += "    {nullptr, nullptr, nullptr, nullptr},\n};\n";
    result.source = std::move(source);
    return result;
}

}  // namespace street_tsv
