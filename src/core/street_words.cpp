#include "street_words.h"

#include <cstring>

#include "strnicmp.h"

bool NameHasWordStarting(const char* name, const char* query)
{
    if (query[0] == '\0')
        return true;
    // The first byte, folded once, rules out most word starts before the
    // whole comparison.
    const unsigned char first = compat::FoldCp1252(static_cast<unsigned char>(query[0]));
    bool word_start = true;
    for (const char* at = name; *at != '\0'; ++at) {
        if (word_start && compat::FoldCp1252(static_cast<unsigned char>(*at)) == first &&
            compat::StartsWithNoCase(at, query))
            return true;
        word_start = IsWordSeparator(*at);
    }
    return false;
}

bool StreetMatchesAnyWord(const StreetRecord& record, const SearchCriteria& criteria)
{
    if (!NameHasWordStarting(record.name, criteria.query))
        return false;
    // The rest as the normal search decides it.
    return StreetMatches(record, WithoutName(criteria));
}
