#include "street_search.h"

#include <cstring>
#include <vector>

#include "street_rules.h"
#include "strnicmp.h"

namespace {

using compat::FoldCp1252;
using compat::StartsWithNoCase;

bool IsSeparator(char c) { return c == '.' || c == ' '; }

// True when the first `base` bytes of name end with the k bytes of word,
// case ignored. It compares from the last byte back, where most names
// already differ.
bool BaseEndsWith(const char* name, std::size_t base, const char* word, std::size_t k)
{
    if (k > base)
        return false;
    const char* tail = name + base - k;
    for (std::size_t i = k; i-- > 0;) {
        if (FoldCp1252(static_cast<unsigned char>(tail[i])) != FoldCp1252(static_cast<unsigned char>(word[i])))
            return false;
    }
    return true;
}

// The words of each street type, measured once rather than at every record
// of every search.
class TypeTable {
public:
    TypeTable()
    {
        for (const StreetTypeEntry* type = street_types; type->name != nullptr; ++type)
            rows_.push_back(TypeWordsOf(*type));
    }
    int Rows() const { return static_cast<int>(rows_.size()); }
    const StreetTypeWords& operator[](int row) const { return rows_[static_cast<std::size_t>(row)]; }

private:
    std::vector<StreetTypeWords> rows_;
};

}  // namespace

int compare(const char* name, const char* query, int type_index, const char* direction)
{
    // The name test looks at the whole name; "THE HIGH ST." is also found by
    // its second word, once the direct test has failed.
    if (!StartsWithNoCase(name, query)) {
        const char* rest = AfterLeadingArticle(name);
        if (rest == nullptr || !StartsWithNoCase(rest, query))
            return 1;
    }

    // With neither a direction nor a type chosen nothing below can fail, and
    // most searches are of that kind.
    const char wanted = direction[0];
    if (wanted == '\0' && type_index < 0)
        return 0;

    std::size_t base = std::strlen(name);  // working length, shortened from the end
    if (base > 0 && name[base - 1] == '.')
        --base;

    // Only the last direction letter counts, and only after a separator. A
    // position before the first byte is neither a letter nor a separator.
    if (wanted != '\0') {
        if (base < 2 || name[base - 1] != wanted || !IsSeparator(name[base - 2]))
            return 1;
        base -= 2;
    } else if (base >= 2 && IsDirectionLetter(name[base - 1]) && IsSeparator(name[base - 2])) {
        base -= 2;
    }
    if (base > 0 && IsSeparator(name[base - 1]))
        --base;

    if (type_index < 0)
        return 0;
    // The search never passes an index past the table; anything else is no match.
    static const TypeTable kTypes;
    if (type_index >= kTypes.Rows())
        return 1;

    const StreetTypeWords& words = kTypes[type_index];
    for (int i = 0; i < words.count; ++i) {
        if (BaseEndsWith(name, base, words.word[i], words.length[i]))
            return 0;
    }
    return 1;
}

bool InCommunity(const char* record_community, const char* chosen)
{
    // Over the chosen code's length: a prefix test, case ignored.
    return chosen[0] == '\0' || StartsWithNoCase(record_community, chosen);
}

bool StreetMatches(const StreetRecord& record, const SearchCriteria& criteria)
{
    if (!InCommunity(record.community, criteria.community))
        return false;
    return compare(record.name, criteria.query, criteria.type_index, criteria.direction) == 0;
}

std::vector<StreetRecord> RecordTableOf(const StreetRows& index)
{
    std::vector<StreetRecord> table;
    table.reserve(index.count + std::size_t{1});
    ForEachRecord(index, [&table](const StreetRecord& record) { table.push_back(record); });
    table.push_back({nullptr, nullptr, nullptr, nullptr});
    return table;
}
