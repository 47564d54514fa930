// The manual page of vellarin-lookup: its option list is made from
// kLookupOptions, and its formats' columns and JSON keys from the results'
// columns; they go where the page's template (docs/vellarin-lookup.1.in)
// says @OPTIONS@, @COLUMNS@ and @JSON_KEYS@.
#pragma once

#include <string>
#include <vector>

#include "text_template.h"

namespace lookup {

// The roff lines of the option list, an entry per row of kLookupOptions:
// ".TP", the option's forms with its value, and its description with a
// capital and a full stop.
std::vector<std::string> ManualOptionList();

// The columns' labels as the words of a sentence, a line each: "Street
// Name,", "Page,", "Grid Reference", "and Community".
std::vector<std::string> ManualColumnList();

// The JSON keys in bold, in the same way: ".BR name ,", ..., ".B community",
// "and", ".BR community_code .".
std::vector<std::string> ManualJsonKeyList();

// Everything the page's template asks for.
std::vector<Filling> ManualFillings();

// `text` as roff text: backslashes escaped, the dashes of option words as
// minus signs, and a line that would start with a control character kept as
// text.
std::string RoffText(const std::string& text);

}  // namespace lookup
