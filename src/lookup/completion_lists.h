// Shell completion for vellarin-lookup: the options and the values they
// take, gathered from the tool's own option table and street tables, in
// UTF-8, for the completion scripts (completion_scripts.h).
#pragma once

#include <string>
#include <vector>

#include "lookup_options.h"

namespace lookup {

// One value an option takes, and what a menu shows beside it (empty for
// nothing).
struct CompletionChoice {
    std::string word;
    std::string note;
};

// The values of one ValueList. `id` names it in the scripts: their
// placeholder (@STREET_TYPES@ for street_types), the bash case, the zsh
// array and state, the fish switch. A list of file names has no choices:
// each shell offers the files it finds, its own way.
struct CompletionValues {
    ValueList list = ValueList::none;
    std::string id;
    std::string label;  // what the values are, as zsh shows it: "street type"
    std::vector<CompletionChoice> choices;
    bool file_names = false;
};

struct CompletionOption {
    std::string name;                    // the long form, without "--"
    char letter = '\0';                  // the short form, '\0' when none
    std::string summary;                 // one line for the menus of zsh and fish
    ValueList values = ValueList::none;  // none for a flag
    bool repeats = false;                // may be given again, each value counting
};

struct CompletionLists {
    std::vector<CompletionOption> options;  // in table order
    std::vector<CompletionValues> values;   // one per ValueList but none
};

// The lists from kLookupOptions, kFormatNames, the street types with their
// variants, the communities' codes and names, and the direction letters.
// tests/completion_test.cpp checks that a script can carry all of them.
CompletionLists ToolCompletionLists();

// The values of `list` in `lists`, or nullptr.
const CompletionValues* ValuesOf(const CompletionLists& lists, ValueList list);

}  // namespace lookup
