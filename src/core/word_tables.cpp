#include "word_tables.h"

#include <cstring>

#include "street_data.h"
#include "street_rules.h"

namespace {

WordTable MakeStreetTypeWordTable()
{
    WordTable table;
    for (const StreetTypeEntry* type = street_types; type->name != nullptr; ++type) {
        const StreetTypeWords words = TypeWordsOf(*type);
        table.push_back({words.word[0], std::vector<std::string>(words.word + 1, words.word + words.count)});
    }
    return table;
}

std::vector<std::string> KnownAsOf(const char* code)
{
    std::vector<std::string> names;
    for (const CommunityKnownAsEntry* known = kCommunityKnownAs; known->name != nullptr; ++known) {
        if (std::strcmp(known->code, code) == 0)
            names.emplace_back(known->name);
    }
    return names;
}

WordTable MakeCommunityWordTable()
{
    WordTable table;
    for (const CommunityEntry* entry = communities; entry->name != nullptr; ++entry)
        table.push_back({entry->name, {entry->code}, KnownAsOf(entry->code)});
    return table;
}

}  // namespace

const WordTable& StreetTypeWordTable()
{
    static const WordTable kTable = MakeStreetTypeWordTable();
    return kTable;
}

const WordTable& CommunityWordTable()
{
    static const WordTable kTable = MakeCommunityWordTable();
    return kTable;
}
