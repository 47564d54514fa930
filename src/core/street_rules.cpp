#include "street_rules.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "cp1252.h"

namespace {

// Community codes hashed by their first two bytes, so that a look-up, done
// once per result row, is one index and usually one comparison. Rows whose
// codes share a hash are chained.
class CommunityCodes {
public:
    CommunityCodes()
    {
        const auto rows = static_cast<std::size_t>(TableRowCount(communities));
        // Chained back to front, so that the first row with a code wins, as
        // in a walk of the table.
        next_.assign(rows + 1, kNone);
        for (std::size_t row = rows; row-- > 0;) {
            std::uint16_t& first = first_[Key(communities[row].code)];
            next_[row + 1] = first;
            first = static_cast<std::uint16_t>(row + 1);
        }
    }

    // The first row with exactly this code, or -1.
    int RowOf(const char* code) const
    {
        for (std::uint16_t row = first_[Key(code)]; row != kNone; row = next_[row]) {
            if (SameCode(communities[row - 1].code, code))
                return row - 1;
        }
        return -1;
    }

private:
    static constexpr std::uint16_t kNone = 0;

    // strcmp(a, b) == 0 for codes of a few bytes, without the call.
    static bool SameCode(const char* a, const char* b)
    {
        for (; *a == *b; ++a, ++b) {
            if (*a == '\0')
                return true;
        }
        return false;
    }

    static std::size_t Key(const char* code)
    {
        const auto first = static_cast<unsigned char>(code[0]);
        const unsigned char second = first == 0 ? 0 : static_cast<unsigned char>(code[1]);
        return (first * 31u + second) % kBuckets;
    }

    std::vector<std::uint16_t> next_;  // by row + 1; kNone ends a chain
    static constexpr std::size_t kBuckets = 256;
    std::uint16_t first_[kBuckets] = {};
};

}  // namespace

int CommunityRowOf(const char* code)
{
    static const CommunityCodes kCodes;
    return kCodes.RowOf(code);
}

void AddCommunityOf(std::vector<const char*>& codes, const StreetRecord& record)
{
    const auto same = [&record](const char* code) { return std::strcmp(code, record.community) == 0; };
    if (std::none_of(codes.begin(), codes.end(), same))
        codes.push_back(record.community);
}

std::vector<const char*> CommunityCodesOf(const std::vector<const StreetRecord*>& records)
{
    std::vector<const char*> codes;
    for (const StreetRecord* record : records)
        AddCommunityOf(codes, *record);
    return codes;
}

const char* CommunityDisplayName(const char* code)
{
    const int row = CommunityRowOf(code);
    return row >= 0 ? communities[row].name : code;
}

void AppendResultLine(std::string& out, const char* name, const char* page, const char* community)
{
    out += '[';
    out += name;
    out += "] [";
    out += page;
    out += "] [";
    out += community;
    out += "]\n";
}

StreetTypeWords TypeWordsOf(const StreetTypeEntry& type)
{
    StreetTypeWords words;
    auto add = [&words](const char* word) {
        words.word[words.count] = word;
        words.length[words.count] = std::strlen(word);
        ++words.count;
    };
    add(type.name);
    for (const char* variant : type.variants) {
        if (variant[0] == '\0')
            break;
        add(variant);
    }
    return words;
}

bool IsQueryBlank(char32_t character)
{
    switch (character) {
    case U' ':
    case U'\t':
    case 0x00A0:  // NO-BREAK SPACE
    case 0x1680:  // OGHAM SPACE MARK
    case 0x202F:  // NARROW NO-BREAK SPACE
    case 0x205F:  // MEDIUM MATHEMATICAL SPACE
    case 0x3000:  // IDEOGRAPHIC SPACE
        return true;
    default:
        // EN QUAD to HAIR SPACE
        return character >= 0x2000 && character <= 0x200A;
    }
}

bool IsQueryLineEnd(char32_t character)
{
    return (character >= U'\n' && character <= U'\r') || character == 0x0085 || character == 0x2028 ||
           character == 0x2029;
}

bool IsUnseenCharacter(char32_t character)
{
    if (character == U' ')
        return false;
    if (IsQueryBlank(character) || IsQueryLineEnd(character))
        return true;
    return character < 0x20 || (character >= 0x7F && character <= 0x9F) || character == 0x00AD ||
           (character >= 0x200B && character <= 0x200F) ||  // zero-width characters, direction marks
           (character >= 0x202A && character <= 0x202E) ||  // direction embeddings and overrides
           (character >= 0x2060 && character <= 0x206F) ||  // word joiner, invisible operators, isolates
           character == 0xFEFF;
}

std::string CharacterCode(char32_t character)
{
    char code[16];
    std::snprintf(code, sizeof code, "<U+%04X>", static_cast<unsigned>(character));
    return code;
}

bool QueryByte(char32_t character, unsigned char& byte)
{
    if (cp1252::FromCharacter(character, byte))
        return true;
    if (IsQueryBlank(character)) {
        byte = ' ';
        return true;
    }
    if (IsQueryLineEnd(character)) {
        byte = '\n';
        return true;
    }
    return false;
}

std::string QueryWithoutStrayWhitespace(std::string_view typed)
{
    auto is_line_end = [](char c) { return IsQueryLineEnd(cp1252::ToCharacter(static_cast<unsigned char>(c))); };
    auto is_blank = [&](char c) {
        return IsQueryBlank(cp1252::ToCharacter(static_cast<unsigned char>(c))) || is_line_end(c);
    };
    std::size_t begin = 0;
    while (begin < typed.size() && is_blank(typed[begin]))
        ++begin;
    // The blanks at the end go from their first line end on: a paste may
    // bring a line end and the next line's indent or blank lines with it.
    std::size_t end = typed.size();
    for (std::size_t at = end; at > begin && is_blank(typed[at - 1]); --at) {
        if (is_line_end(typed[at - 1]))
            end = at - 1;
    }
    std::string query;
    query.reserve(end - begin);
    for (std::size_t i = begin; i < end; ++i) {
        const char c = typed[i];
        // CR LF is one line end: its LF makes the space.
        if (c == '\r' && i + 1 < end && typed[i + 1] == '\n')
            continue;
        query += is_blank(c) ? ' ' : c;
    }
    return query;
}

std::string JoinWords(const std::vector<std::string>& words, const char* last_separator, std::size_t most)
{
    std::vector<std::string> shown(words.begin(), words.begin() + static_cast<long>(std::min(most, words.size())));
    if (shown.size() < words.size())
        shown.push_back(std::to_string(words.size() - shown.size()) + " more");
    std::string text;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (i != 0)
            text += i + 1 == shown.size() ? last_separator : ", ";
        text += shown[i];
    }
    return text;
}
