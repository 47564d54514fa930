#include "lookup_search.h"

namespace lookup {

std::string FormatNoMatch(const NoMatchWords& words, const IndexTextDecoder& decoder)
{
    // Made in index text and decoded whole: the query and the names may
    // hold its letters above 127.
    std::string text;
    for (const std::string& line : words.lines)
        text += line + "\n";
    for (const std::string& name : words.nearest)
        text += "  " + name + "\n";
    return decoder.Decode(text);
}

std::string NoMatchMessage(const LookupRequest& request, bool explain, const IndexTextDecoder& decoder)
{
    NoMatch why;
    if (explain) {
        why = ExplainNoMatch(streets, request);
        if (request.no_suggest)
            why.nearest.clear();
    }
    return FormatNoMatch(WordNoMatch(request, why), decoder);
}

}  // namespace lookup
