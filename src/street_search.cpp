#include "street_search.h"

#include <cstring>

#include "strnicmp.h"

using compat::_strnicmp;

namespace {

bool is_separator(char c) { return c == '.' || c == ' '; }

bool is_direction_letter(char c) { return c == 'N' || c == 'S' || c == 'E' || c == 'W'; }

// True when the first `base` bytes of name end with word, case ignored.
bool base_ends_with(const char* name, std::size_t base, const char* word)
{
    const std::size_t k = std::strlen(word);
    return k <= base && _strnicmp(name + base - k, word, k) == 0;
}

int street_type_rows()
{
    int rows = 0;
    while (street_types[rows].name != nullptr)
        ++rows;
    return rows;
}

}  // namespace

int compare(const char* name, const char* query, int type_index, const char* direction)
{
    const std::size_t length = std::strlen(name);
    std::size_t base = length;  // working length, shortened from the end

    if (base > 0 && name[base - 1] == '.')
        --base;

    // The name test looks at the whole name; "THE HIGH ST." is also found by
    // its second word, once the direct test has failed.
    const std::size_t q = std::strlen(query);
    if (_strnicmp(name, query, q) != 0) {
        if (_strnicmp(name, "THE ", 4) != 0 || _strnicmp(name + 4, query, q) != 0)
            return 1;
    }

    // Only the last direction letter counts, and only after a separator.
    const char wanted = direction[0];
    if (wanted != '\0') {
        if (base < 2 || name[base - 1] != wanted || !is_separator(name[base - 2]))
            return 1;
        base -= 2;
    } else if (base >= 2 && is_direction_letter(name[base - 1]) && is_separator(name[base - 2])) {
        base -= 2;
    }
    if (base > 0 && is_separator(name[base - 1]))
        --base;

    if (type_index < 0)
        return 0;
    // The search never passes an index past the table; anything else is no match.
    static const int rows = street_type_rows();
    if (type_index >= rows)
        return 1;

    const StreetTypeEntry& type = street_types[type_index];
    if (base_ends_with(name, base, type.name))
        return 0;
    for (const char* variant : type.variants) {
        if (variant[0] == '\0')
            break;
        if (base_ends_with(name, base, variant))
            return 0;
    }
    return 1;
}

bool street_matches(const StreetRecord& record, const SearchCriteria& criteria)
{
    const std::size_t code_length = std::strlen(criteria.community);
    if (code_length != 0 && _strnicmp(record.community, criteria.community, code_length) != 0)
        return false;
    return compare(record.name, criteria.query, criteria.type_index, criteria.direction) == 0;
}
