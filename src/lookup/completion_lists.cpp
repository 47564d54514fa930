#include "completion_lists.h"

#include <cstring>
#include <set>
#include <utility>

#include "cp1252.h"
#include "lookup_args.h"
#include "row_pick.h"
#include "street_data.h"
#include "street_rules.h"
#include "word_tables.h"

namespace lookup {

namespace {

// Table text (Windows-1252) in UTF-8. A byte without a character would be
// dropped; the completion test checks the tables hold none.
std::string Utf8(const char* table_text)
{
    std::string out;
    cp1252::AppendUtf8(out, table_text, "");
    return out;
}

// Each word once, the first time it comes: a variant two types share is
// read as the first of them, and that is the type its note names.
void AddChoice(std::vector<CompletionChoice>& choices, std::set<std::string>& seen, std::string word, std::string note)
{
    if (seen.insert(word).second)
        choices.push_back({std::move(word), std::move(note)});
}

std::vector<CompletionChoice> StreetTypeChoices()
{
    std::vector<CompletionChoice> choices;
    std::set<std::string> seen;
    for (const StreetTypeEntry* type = street_types; type->name != nullptr; ++type) {
        const StreetTypeWords words = TypeWordsOf(*type);
        for (int i = 0; i < words.count; ++i) {
            // The type the tool reads this word as, by its own rule.
            const RowPick pick = PickRow(StreetTypeWordTable(), words.word[i]);
            const char* read_as =
                pick.outcome == RowPick::Outcome::found ? street_types[pick.rows.front()].name : type->name;
            const bool is_name = std::strcmp(read_as, words.word[i]) == 0;
            AddChoice(choices, seen, Utf8(words.word[i]), is_name ? "" : Utf8(read_as));
        }
    }
    return choices;
}

std::vector<CompletionChoice> DirectionChoices()
{
    std::vector<CompletionChoice> choices;
    for (const char letter : kDirectionLetters)
        choices.push_back({std::string(1, letter), ""});
    return choices;
}

// Codes and names, each with the other as its note.
std::vector<CompletionChoice> CommunityChoices()
{
    std::vector<CompletionChoice> choices;
    std::set<std::string> seen;
    for (const CommunityEntry* entry = communities; entry->name != nullptr; ++entry) {
        const std::string code = Utf8(entry->code);
        const std::string name = Utf8(entry->name);
        AddChoice(choices, seen, code, name);
        AddChoice(choices, seen, name, code);
    }
    return choices;
}

std::vector<CompletionChoice> FormatChoices()
{
    std::vector<CompletionChoice> choices;
    for (const FormatName* format = kFormatNames; format->name != nullptr; ++format)
        choices.push_back({format->name, ""});
    return choices;
}

// Where each list's values come from; the shell's own file names have no
// source here.
struct ValueSource {
    ValueList list;
    const char* id;
    const char* label;
    std::vector<CompletionChoice> (*choices)();
};
const ValueSource kValueSources[] = {
    {ValueList::street_types, "street_types", "street type", StreetTypeChoices},
    {ValueList::directions, "directions", "direction", DirectionChoices},
    {ValueList::communities, "communities", "community", CommunityChoices},
    {ValueList::formats, "formats", "format", FormatChoices},
    {ValueList::files, "files", "file", nullptr},
};

}  // namespace

CompletionLists ToolCompletionLists()
{
    CompletionLists lists;
    for (const LookupOption* o = kLookupOptions; o->name != nullptr; ++o)
        lists.options.push_back({o->name, o->letter, o->summary, o->values, o->Repeats()});
    for (const ValueSource& source : kValueSources) {
        if (source.choices != nullptr)
            lists.values.push_back({source.list, source.id, source.label, source.choices(), false});
        else
            lists.values.push_back({source.list, source.id, source.label, {}, true});
    }
    return lists;
}

const CompletionValues* ValuesOf(const CompletionLists& lists, ValueList list)
{
    for (const CompletionValues& values : lists.values) {
        if (values.list == list)
            return &values;
    }
    return nullptr;
}

}  // namespace lookup
