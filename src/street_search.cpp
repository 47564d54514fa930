#include "street_search.h"

#include <cstring>

#include "strnicmp.h"

// compare() runs once per index record and search, up to 11,978 times a run,
// so it avoids calls, repeated length counts and branches that depend on the
// data: case folding is a table look-up, the type words' lengths are counted
// once, and a type word is compared whole rather than byte by byte with an
// exit at the first difference. The answers are those of the plain
// _strnicmp formulation written next to each helper.

namespace {

bool is_separator(char c) { return (c == '.') | (c == ' '); }

bool is_direction_letter(char c) { return (c == 'N') | (c == 'S') | (c == 'E') | (c == 'W'); }

// compat::fold_cp1252 for every byte, asked once. This table and the type
// table below are built when the program starts: what they read
// (compat::fold_cp1252, street_types) needs no initialisation of its own, and
// no search runs before main().
struct FoldTable {
    unsigned char to_lower[256];

    FoldTable()
    {
        for (int c = 0; c < 256; ++c)
            to_lower[c] = compat::fold_cp1252(static_cast<unsigned char>(c));
    }
    unsigned char operator()(char c) const { return to_lower[static_cast<unsigned char>(c)]; }
};

const FoldTable fold;

// _strnicmp(text, prefix, strlen(prefix)) == 0, in one pass. A text that
// ends early differs there, since no byte but NUL folds to NUL.
bool starts_with_nocase(const FoldTable& f, const char* text, const char* prefix)
{
    for (; *prefix != '\0'; ++text, ++prefix) {
        if (f(*text) != f(*prefix))
            return false;
    }
    return true;
}

// The words of one street type in the order they are tried (the full name,
// then the variants up to the first empty one), with their lengths.
struct TypeWords {
    int count;
    const char* word[5];
    std::size_t length[5];
};

TypeWords words_of(const StreetTypeEntry& type)
{
    TypeWords words{1, {type.name}, {std::strlen(type.name)}};
    for (const char* variant : type.variants) {
        if (variant[0] == '\0')
            break;
        words.word[words.count] = variant;
        words.length[words.count] = std::strlen(variant);
        ++words.count;
    }
    return words;
}

// The words of every row that fits here; a row past them is worked out at
// each call (the shipped table has 48 rows).
constexpr int kCachedTypeRows = 96;

struct TypeTable {
    int rows = 0;
    TypeWords cached[kCachedTypeRows] = {};

    TypeTable()
    {
        for (; street_types[rows].name != nullptr; ++rows) {
            if (rows < kCachedTypeRows)
                cached[rows] = words_of(street_types[rows]);
        }
    }
};

const TypeTable types;

// _strnicmp(name + base - k, word, k) == 0 for a word of length k <= base:
// the first `base` bytes of name end with word, case ignored. All k bytes
// are looked at, so the only branch is on the answer.
bool ends_with_nocase(const FoldTable& f, const char* name, std::size_t base, const char* word, std::size_t k)
{
    const char* tail = name + base - k;
    unsigned difference = 0;
    for (std::size_t i = 0; i < k; ++i)
        difference |= f(tail[i]) ^ f(word[i]);
    return difference == 0;
}

bool has_type_word(const FoldTable& f, const char* name, std::size_t base, const TypeWords& words)
{
    for (int i = 0; i < words.count; ++i) {
        if (words.length[i] <= base && ends_with_nocase(f, name, base, words.word[i], words.length[i]))
            return true;
    }
    return false;
}

}  // namespace

int compare(const char* name, const char* query, int type_index, const char* direction)
{
    const FoldTable& f = fold;

    // The name test looks at the whole name; "THE HIGH ST." is also found by
    // its second word, once the direct test has failed.
    if (!starts_with_nocase(f, name, query)) {
        if (!starts_with_nocase(f, name, "THE ") || !starts_with_nocase(f, name + 4, query))
            return 1;
    }

    // With neither a direction nor a type chosen nothing below can fail, and
    // most searches are of that kind: skip the walk to the end of the name.
    const char wanted = direction[0];
    if (wanted == '\0' && type_index < 0)
        return 0;

    std::size_t base = std::strlen(name);  // working length, shortened from the end
    if (base > 0 && name[base - 1] == '.')
        --base;

    // Only the last direction letter counts, and only after a separator. A
    // position before the first byte is neither a letter nor a separator.
    const char last = base >= 1 ? name[base - 1] : '\0';
    const char before = base >= 2 ? name[base - 2] : '\0';
    if (wanted != '\0') {
        if (last != wanted || !is_separator(before))
            return 1;
        base -= 2;
    } else {
        // Both bytes are in hand, so this needs no branch on the data.
        base -= is_direction_letter(last) && is_separator(before) ? 2 : 0;
    }
    if (base > 0 && is_separator(name[base - 1]))
        --base;

    if (type_index < 0)
        return 0;
    // The search never passes an index past the table; anything else is no match.
    if (type_index >= types.rows)
        return 1;
    const bool found = type_index < kCachedTypeRows ? has_type_word(f, name, base, types.cached[type_index])
                                                    : has_type_word(f, name, base, words_of(street_types[type_index]));
    return found ? 0 : 1;
}

bool street_matches(const StreetRecord& record, const SearchCriteria& criteria)
{
    // Over the chosen code's length: a prefix test, case ignored.
    if (criteria.community[0] != '\0' && !starts_with_nocase(fold, record.community, criteria.community))
        return false;
    return compare(record.name, criteria.query, criteria.type_index, criteria.direction) == 0;
}
