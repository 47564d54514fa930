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

NoMatch ExplainLookupNoMatch(const LookupRequest& request)
{
    NoMatch why = ExplainNoMatch(streets, request);
    if (request.no_suggest)
        why.nearest.clear();
    return why;
}

std::string NoMatchMessage(const LookupRequest& request, bool explain, const IndexTextDecoder& decoder)
{
    return NoMatchMessage(request, explain ? ExplainLookupNoMatch(request) : NoMatch{}, decoder);
}

std::string NoMatchMessage(const LookupRequest& request, const NoMatch& why, const IndexTextDecoder& decoder)
{
    return FormatNoMatch(WordNoMatch(request, why), decoder);
}

std::string NoMatchReason(const LookupRequest& request, const NoMatch& why)
{
    const NoMatchWords words = WordNoMatch(request, why);
    std::string reason;
    for (const std::string& line : words.lines)
        reason += (reason.empty() ? "" : "; ") + line;
    for (std::size_t i = 0; i < words.nearest.size(); ++i)
        reason += (i == 0 ? " " : ", ") + words.nearest[i];
    return reason;
}

}  // namespace lookup
