#include "manual_page.h"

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

}  // namespace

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
