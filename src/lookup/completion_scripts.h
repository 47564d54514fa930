// Shell completion for vellarin-lookup: the options and the values they take,
// gathered from the tool's own option table and street tables, and written
// out as bash, zsh and fish completion scripts. The build runs
// vellarin_completion_gen, which writes the scripts with these functions.
#pragma once

#include <string>
#include <vector>

namespace lookup {

// One value an option takes, in UTF-8, and what a menu shows beside it
// (empty for nothing).
struct CompletionChoice {
    std::string word;
    std::string note;
};

struct CompletionOption {
    std::string name;                       // the long name, without "--"
    char letter = '\0';                     // the short form, '\0' when none
    std::string summary;                    // one line for the menus of zsh and fish
    bool takes_value = false;               // a required value, as a separate word or after '='
    std::string value_name;                 // what the value is, as zsh shows it
    std::vector<CompletionChoice> choices;  // empty when any value goes
};

struct CompletionLists {
    std::vector<CompletionOption> options;
};

// The lists from the tool's own tables: kOptions, kFormatNames, the street
// types with their variants, the communities' codes and names, and the
// direction letters. `problem` says what is wrong when they cannot be
// gathered (an option this file does not know, a table byte without a
// character); the lists are then unusable.
CompletionLists ToolCompletionLists(std::string& problem);

// What in `lists` a completion script cannot carry, or empty: a missing or
// repeated name, a value without choices or summary, a control character.
std::string CheckCompletionLists(const CompletionLists& lists);

// The scripts. Each expects lists that CheckCompletionLists accepts.
std::string BashCompletionScript(const CompletionLists& lists);
std::string ZshCompletionScript(const CompletionLists& lists);
std::string FishCompletionScript(const CompletionLists& lists);

}  // namespace lookup
