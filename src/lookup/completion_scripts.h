// The bash, zsh, fish and PowerShell completion scripts of vellarin-lookup:
// each shell's script is a template of its own (src/lookup/completion/), and
// these fill its lists in. The build runs vellarin_lookup_docs_gen, which
// writes them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "completion_lists.h"
#include "text_template.h"

namespace lookup {

enum class Shell { bash, zsh, fish, powershell };

// What each placeholder of `shell`'s template stands for, from `lists`:
// every list of values as @STREET_TYPES@ and the like, and the shell's own
// lists of the options.
//   bash: @OPTION_WORDS@ (each long and short form), @FLAG_LETTERS@ and
//         @VALUE_LETTERS@ (the short forms without and with a value),
//         @VALUE_OPTIONS@ (an associative array's items: form -> list id)
//   zsh:  @ARGUMENT_LINES@ (an _arguments entry per option, a line each)
//   fish: @COMPLETE_COMMANDS@ (a `complete` command per option)
//   powershell: @OPTIONS@ (an object per option: its forms, its list's id
//         and its summary); each list of values an object per value, a
//         line each
std::vector<Filling> CompletionFillings(Shell shell, const CompletionLists& lists);

// The script: `template_text` (named `template_name` in a problem) filled
// from `lists`; empty, with `problem` set, when the template does not fit.
// The PowerShell script starts with a UTF-8 byte order mark, without which
// Windows PowerShell 5.1 reads a script in the system's 8-bit code page.
std::string CompletionScript(Shell shell, const CompletionLists& lists, std::string_view template_text,
                             const std::string& template_name, std::string& problem);

}  // namespace lookup
