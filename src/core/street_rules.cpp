#include "street_rules.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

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

    const char* NameOf(const char* code) const
    {
        for (std::uint16_t row = first_[Key(code)]; row != kNone; row = next_[row]) {
            const CommunityEntry& entry = communities[row - 1];
            if (SameCode(entry.code, code))
                return entry.name;
        }
        return code;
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

const char* CommunityDisplayName(const char* code)
{
    static const CommunityCodes kCodes;
    return kCodes.NameOf(code);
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

std::string QueryWithoutStrayWhitespace(std::string_view typed)
{
    auto is_line_end = [](char c) { return c == '\r' || c == '\n'; };
    auto is_blank = [&](char c) { return c == ' ' || c == '\t' || is_line_end(c); };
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
        query += c == '\t' || is_line_end(c) ? ' ' : c;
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
