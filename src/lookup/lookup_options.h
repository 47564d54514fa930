// The options of vellarin-lookup, each described once, in one table. The
// parser (getopt_long's table and short option string), --help, the manual
// page's option list and the bash, zsh, fish and PowerShell completion
// scripts are all made from kLookupOptions.
#pragma once

#include <string>
#include <vector>

#include <getopt.h>

#include "lookup_args.h"

namespace lookup {

// The values Tab offers for an option's value: one of the tool's lists, or
// (files) the file names the shell itself offers.
enum class ValueList { none, street_types, directions, communities, formats, files };

// One option. A flag sets a member of LookupRequest; an option with a value
// keeps it, as typed, in a member of TypedCriteria: a string, which the last
// value given fills, or a list, which keeps every value given. Write rows
// with Flag() and Valued() below.
struct LookupOption {
    const char* name = nullptr;   // the long form, without "--"; null closes the table
    char letter = '\0';           // the short form, '\0' for none
    const char* value = nullptr;  // the value as --help and the manual page name it (TYPE); null for a flag
    ValueList values = ValueList::none;
    bool LookupRequest::*flag = nullptr;
    std::string TypedCriteria::*typed = nullptr;
    std::vector<std::string> TypedCriteria::*typed_each = nullptr;
    // The description: its first words alone in the menus of zsh and fish;
    // summary and details together in --help (as written) and in the manual
    // page (with a capital and a full stop). Plain text.
    const char* summary = nullptr;
    const char* details = "";

    bool TakesValue() const { return typed != nullptr || typed_each != nullptr; }
    // Given several times, every value counts (rather than the last).
    bool Repeats() const { return typed_each != nullptr; }
};

constexpr LookupOption Flag(const char* name, char letter, bool LookupRequest::*flag, const char* summary,
                            const char* details = "")
{
    return {name, letter, nullptr, ValueList::none, flag, nullptr, nullptr, summary, details};
}

constexpr LookupOption Valued(const char* name, char letter, const char* value, ValueList values,
                              std::string TypedCriteria::*typed, const char* summary, const char* details = "")
{
    return {name, letter, value, values, nullptr, typed, nullptr, summary, details};
}

constexpr LookupOption Valued(const char* name, char letter, const char* value, ValueList values,
                              std::vector<std::string> TypedCriteria::*typed_each, const char* summary,
                              const char* details = "")
{
    return {name, letter, value, values, nullptr, nullptr, typed_each, summary, details};
}

// The options in the order --help, the manual page and the menus list them,
// closed by an empty row.
extern const LookupOption kLookupOptions[];

// The getopt_long value of an option: its letter, or for an option without
// one a number past every character.
int GetoptValueOf(const LookupOption& option);
// The row whose getopt_long value is `value`, or nullptr.
const LookupOption* OptionWithGetoptValue(int value);

// getopt_long's table, closed by an all-zero entry, and its short option
// string (led by ':', so that a missing value is reported as ':').
const option* GetoptLongTable();
const char* GetoptShortOptions();

// The option list of --help: one entry per row, "  -t, --type TYPE" and the
// description beside it, wrapped within 76 columns.
std::string HelpOptionList();

}  // namespace lookup
