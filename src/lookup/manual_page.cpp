#include "manual_page.h"

#include "lookup_formats.h"
#include "lookup_options.h"

namespace lookup {

namespace {

// The value in italics, each alternative of "N|S|E|W" on its own.
std::string RoffValue(const char* value)
{
    std::string out = "\\fI";
    for (const char* p = value; *p != '\0'; ++p) {
        if (*p == '|')
            out += "\\fR|\\fI";
        else
            out += RoffText(std::string(1, *p));
    }
    return out + "\\fR";
}

// ".BR \-t \(dq, \(dq \-\-type =\fITYPE\fR" and its kin.
std::string RoffHeading(const LookupOption& o)
{
    const std::string long_form = RoffText(std::string("--") + o.name);
    std::string parts;
    if (o.letter != '\0')
        parts += RoffText(std::string("-") + o.letter) + " \", \" ";
    parts += long_form;
    if (o.value != nullptr)
        parts += " =" + RoffValue(o.value);
    const bool alternating = o.letter != '\0' || o.value != nullptr;
    return (alternating ? ".BR " : ".B ") + parts;
}

// Where an item of a list of `count` stands in a sentence: the last one
// after "and", every one before the last two with a comma.
enum class InSentence { before_comma, before_and, last };
InSentence PlaceInSentence(std::size_t i, std::size_t count)
{
    if (i + 1 == count)
        return InSentence::last;
    return i + 2 == count ? InSentence::before_and : InSentence::before_comma;
}

}  // namespace

std::vector<std::string> ManualColumnList()
{
    const Columns& columns = ResultColumns();
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string label = RoffText(columns[i].label);
        switch (PlaceInSentence(i, columns.size())) {
        case InSentence::before_comma: lines.push_back(label + ","); break;
        case InSentence::before_and: lines.push_back(label); break;
        case InSentence::last: lines.push_back(i == 0 ? label : "and " + label); break;
        }
    }
    return lines;
}

std::vector<std::string> ManualJsonKeyList()
{
    const std::vector<std::string> keys = JsonKeys(ResultColumns());
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string key = RoffText(keys[i]);
        switch (PlaceInSentence(i, keys.size())) {
        case InSentence::before_comma: lines.push_back(".BR " + key + " ,"); break;
        case InSentence::before_and: lines.push_back(".B " + key); break;
        case InSentence::last:
            if (i != 0)
                lines.push_back("and");
            lines.push_back(".BR " + key + " .");
            break;
        }
    }
    return lines;
}

std::vector<Filling> ManualFillings()
{
    return {{"OPTIONS", ManualOptionList(), Filling::Layout::lines, ""},
            {"COLUMNS", ManualColumnList(), Filling::Layout::lines, ""},
            {"JSON_KEYS", ManualJsonKeyList(), Filling::Layout::lines, ""}};
}

std::string RoffText(const std::string& text)
{
    std::string out;
    if (!text.empty() && (text[0] == '.' || text[0] == '\''))
        out += "\\&";
    // The dashes of an option word (-t, --list-types) are minus signs, as a
    // terminal must show them; a dash inside a word (Windows-1252) is a hyphen.
    bool in_option_word = false;
    char before = ' ';
    for (const char c : text) {
        if (c == '-' && (before == ' ' || before == '('))
            in_option_word = true;
        else if (c == ' ')
            in_option_word = false;
        if (c == '\\')
            out += "\\e";
        else if (c == '-' && in_option_word)
            out += "\\-";
        else
            out += c;
        before = c;
    }
    return out;
}

std::vector<std::string> ManualOptionList()
{
    std::vector<std::string> lines;
    for (const LookupOption* o = kLookupOptions; o->name != nullptr; ++o) {
        std::string description = std::string(o->summary) + o->details + ".";
        if (description[0] >= 'a' && description[0] <= 'z')
            description[0] = static_cast<char>(description[0] - 'a' + 'A');
        lines.push_back(".TP");
        lines.push_back(RoffHeading(*o));
        lines.push_back(RoffText(description));
    }
    return lines;
}

}  // namespace lookup
