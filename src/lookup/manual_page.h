// The manual page of vellarin-lookup: its option list is made from
// kLookupOptions and goes where the page's template (docs/vellarin-lookup.1.in)
// says @OPTIONS@.
#pragma once

#include <string>
#include <vector>

namespace lookup {

// The roff lines of the option list, an entry per row of kLookupOptions:
// ".TP", the option's forms with its value, and its description with a
// capital and a full stop.
std::vector<std::string> ManualOptionList();

// `text` as roff text: backslashes escaped, the dashes of option words as
// minus signs, and a line that would start with a control character kept as
// text.
std::string RoffText(const std::string& text);

}  // namespace lookup
