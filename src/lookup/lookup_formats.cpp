#include "lookup_formats.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "cp1252.h"
#include "street_rules.h"

namespace lookup {

namespace {

// The query's column first, shown only for a query's table.
const char* const kColumns[] = {kQueryColumn, "Street Name", "Page", "Grid Reference", "Community"};
constexpr std::size_t kColumnCount = 5;
constexpr const char* kGap = "  ";

// Appends cells separated by kGap from column `first` on, each padded to its
// width but the last, so that no line ends in blanks.
void AppendRow(std::string& out, const char* const (&cells)[kColumnCount], const std::size_t (&widths)[kColumnCount],
               std::size_t first)
{
    for (std::size_t i = first; i < kColumnCount; ++i) {
        out += cells[i];
        if (i + 1 == kColumnCount)
            break;
        out.append(widths[i] - std::strlen(cells[i]), ' ');
        out += kGap;
    }
    out += '\n';
}

}  // namespace

std::string FormatTable(const std::vector<const StreetRecord*>& matches, const IndexTextDecoder& decoder, Header header,
                        const std::string* query)
{
    std::string out;
    if (matches.empty())
        return out;
    const std::size_t first = query != nullptr ? 0 : 1;
    const char* const query_cell = query != nullptr ? query->c_str() : "";
    // Index text has one byte, and so one column on the screen, per character.
    std::size_t widths[kColumnCount];
    for (std::size_t i = 0; i < kColumnCount; ++i)
        widths[i] = header == Header::shown ? std::strlen(kColumns[i]) : 0;
    for (const StreetRecord* record : matches) {
        const char* const cells[kColumnCount] = {query_cell, record->name, record->page, record->grid,
                                                 CommunityDisplayName(record->community)};
        for (std::size_t i = 0; i < kColumnCount; ++i)
            widths[i] = std::max(widths[i], std::strlen(cells[i]));
    }
    std::string line;
    if (header == Header::shown) {
        AppendRow(line, kColumns, widths, first);
        decoder.Append(out, line);
    }
    for (const StreetRecord* record : matches) {
        const char* const cells[kColumnCount] = {query_cell, record->name, record->page, record->grid,
                                                 CommunityDisplayName(record->community)};
        line.clear();
        AppendRow(line, cells, widths, first);
        decoder.Append(out, line);
    }
    return out;
}

// Made once per code and kept by the code's address (the index repeats a
// few dozen codes 12,000 times). A code whose slot another took goes to the
// next free one, so that how the linker happened to place the codes costs
// nothing; with every slot taken, the last one is made again, which costs
// time, never a wrong cell.
const std::string& CommunityCell(const char* code)
{
    struct Slot {
        const char* code = nullptr;
        std::string cell;
    };
    constexpr std::size_t kSlots = 128;
    static Slot slots[kSlots];
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(code));
    std::size_t at = (address * 0x9E3779B97F4A7C15u) >> 57;
    for (std::size_t tried = 1; slots[at].code != code && slots[at].code != nullptr && tried < kSlots; ++tried)
        at = (at + 1) % kSlots;
    Slot& slot = slots[at];
    if (slot.code != code) {
        slot.code = code;
        slot.cell.clear();
        cp1252::AppendUtf8(slot.cell, CommunityDisplayName(code), cp1252::kReplacementUtf8);
        slot.cell += '\n';
    }
    return slot.cell;
}

void AppendJsonString(std::string& out, std::string_view index_text, const IndexTextDecoder& utf8)
{
    std::string escaped;
    for (const char c : index_text) {
        const auto byte = static_cast<unsigned char>(c);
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
                escaped += c;
            }
        }
    }
    utf8.Append(out, escaped);
}

void AppendJsonRecord(std::string& out, const StreetRecord& record, const IndexTextDecoder& utf8,
                      const std::string* query)
{
    out += '{';
    if (query != nullptr) {
        out += '"';
        out += kQueryKey;
        out += "\":\"";
        AppendJsonString(out, *query, utf8);
        out += "\",";
    }
    out += "\"name\":\"";
    AppendJsonString(out, record.name, utf8);
    out += "\",\"page\":\"";
    AppendJsonString(out, record.page, utf8);
    out += "\",\"grid\":\"";
    AppendJsonString(out, record.grid, utf8);
    out += "\",\"community\":\"";
    AppendJsonString(out, CommunityDisplayName(record.community), utf8);
    out += "\",\"community_code\":\"";
    AppendJsonString(out, record.community, utf8);
    out += "\"}\n";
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
        list.append(width - std::strlen(entry->code) + std::strlen(kGap), ' ');
        list += entry->name;
        list += '\n';
    }
    return decoder.Decode(list);
}

}  // namespace lookup
