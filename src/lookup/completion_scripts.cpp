#include "completion_scripts.h"

#include <cstring>

namespace lookup {

namespace {

// `text` in single quotes for bash and zsh.
std::string ShellQuoted(std::string_view text)
{
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// `text` in single quotes for fish, where a backslash escapes ' and itself.
std::string FishQuoted(std::string_view text)
{
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "'";
}

// `text` in single quotes for PowerShell, which also takes the typographic
// single quotes U+2018 to U+201B for one, and reads each quote doubled as
// itself.
std::string PowerShellQuoted(std::string_view text)
{
    // U+2018 to U+201B in UTF-8: E2 80 98 to E2 80 9B.
    const auto is_typographic_quote = [text](std::size_t at) {
        return at + 2 < text.size() && static_cast<unsigned char>(text[at]) == 0xE2 &&
               static_cast<unsigned char>(text[at + 1]) == 0x80 && static_cast<unsigned char>(text[at + 2]) >= 0x98 &&
               static_cast<unsigned char>(text[at + 2]) <= 0x9B;
    };
    std::string out = "'";
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\'') {
            out += "''";
        } else if (is_typographic_quote(i)) {
            const std::string_view quote = text.substr(i, 3);
            out.append(quote).append(quote);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out + "'";
}

// `text` with each of `special` behind a backslash.
std::string Escaped(std::string_view text, const char* special)
{
    std::string out;
    for (const char c : text) {
        if (std::strchr(special, c) != nullptr)
            out += '\\';
        out += c;
    }
    return out;
}

// list id -> its placeholder's name: street_types -> STREET_TYPES.
std::string PlaceholderName(const std::string& id)
{
    std::string name = id;
    for (char& c : name) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return name;
}

std::string IdOf(const CompletionLists& lists, ValueList list)
{
    const CompletionValues* values = ValuesOf(lists, list);
    return values != nullptr ? values->id : std::string();
}

std::string LabelOf(const CompletionLists& lists, ValueList list)
{
    const CompletionValues* values = ValuesOf(lists, list);
    return values != nullptr ? values->label : std::string();
}

bool TakesFileNames(const CompletionLists& lists, ValueList list)
{
    const CompletionValues* values = ValuesOf(lists, list);
    return values != nullptr && values->file_names;
}

// One word per value, as each shell wants it.
std::string ValueItem(Shell shell, const CompletionChoice& choice)
{
    switch (shell) {
    case Shell::bash: return ShellQuoted(choice.word);
    case Shell::zsh:
        // _describe's form: the word, its colons escaped, then ':' and the note.
        return ShellQuoted(Escaped(choice.word, "\\:") + (choice.note.empty() ? "" : ":" + choice.note));
    case Shell::fish:
        // The word, then a tab and the note: fish reads \t outside quotes.
        return FishQuoted(choice.word) + (choice.note.empty() ? "" : "\\t" + FishQuoted(choice.note));
    case Shell::powershell:
        return "[pscustomobject]@{ Word = " + PowerShellQuoted(choice.word) +
               "; Note = " + PowerShellQuoted(choice.note) + " }";
    }
    return std::string();
}

void AddBashLists(std::vector<Filling>& fillings, const CompletionLists& lists)
{
    Filling words{"OPTION_WORDS", {}, Filling::Layout::words, ""};
    Filling flag_letters{"FLAG_LETTERS", {""}, Filling::Layout::words, ""};
    Filling value_letters{"VALUE_LETTERS", {""}, Filling::Layout::words, ""};
    Filling value_options{"VALUE_OPTIONS", {}, Filling::Layout::words, ""};
    for (const CompletionOption& o : lists.options) {
        const bool takes_value = o.values != ValueList::none;
        const std::string long_form = "--" + o.name;
        const std::string short_form = o.letter != '\0' ? std::string("-") + o.letter : std::string();
        words.items.push_back(long_form);
        if (!short_form.empty())
            words.items.push_back(short_form);
        if (o.letter != '\0')
            (takes_value ? value_letters : flag_letters).items[0] += o.letter;
        if (!takes_value)
            continue;
        // [--type]=street_types [-t]=street_types
        for (const std::string& form : {long_form, short_form}) {
            if (form.empty())
                continue;
            std::string item = "[";
            item += form;
            item += "]=";
            item += IdOf(lists, o.values);
            value_options.items.push_back(std::move(item));
        }
    }
    fillings.insert(fillings.end(), {words, flag_letters, value_letters, value_options});
}

// '(-t --type)'{-t+,--type=}'[summary]:value label:->list id', where the
// first part keeps the two forms from being given both; an option that may
// be given again is '*'{-c+,--community=}'[...]...' instead. A file name is
// ':file:_files', zsh's own.
std::string ZshArgumentLine(const CompletionLists& lists, const CompletionOption& o)
{
    const bool takes_value = o.values != ValueList::none;
    std::string rest = "[" + Escaped(o.summary, "\\[]") + "]";
    if (takes_value)
        rest += ":" + LabelOf(lists, o.values) +
                (TakesFileNames(lists, o.values) ? ":_files" : ":->" + IdOf(lists, o.values));
    std::string line;
    if (o.repeats)
        line += ShellQuoted("*");
    if (o.letter != '\0') {
        const std::string letter(1, o.letter);
        if (!o.repeats)
            line += ShellQuoted("(-" + letter + " --" + o.name + ")");
        line += "{-" + letter + (takes_value ? "+" : "");
        line += ",--" + o.name + (takes_value ? "=" : "") + "}";
        line += ShellQuoted(rest);
    } else {
        line += ShellQuoted("--" + o.name + (takes_value ? "=" : "") + rest);
    }
    return line + " \\";
}

std::string FishCompleteCommand(const CompletionLists& lists, const CompletionOption& o)
{
    std::string command = "complete -c vellarin-lookup";
    if (o.letter != '\0')
        command += std::string(" -s ") + o.letter;
    command += " -l " + o.name + " -d " + FishQuoted(o.summary);
    // A file name is fish's own (-F), past the script's "no files".
    if (TakesFileNames(lists, o.values))
        command += " -r -F";
    else if (o.values != ValueList::none)
        command += " -x -a '(__vellarin_lookup_values " + IdOf(lists, o.values) + ")'";
    return command;
}

// [pscustomobject]@{ Long = '--type'; Short = '-t'; List = 'street_types'; Summary = '...' }
std::string PowerShellOption(const CompletionLists& lists, const CompletionOption& o)
{
    return "[pscustomobject]@{ Long = " + PowerShellQuoted("--" + o.name) +
           "; Short = " + PowerShellQuoted(o.letter != '\0' ? std::string("-") + o.letter : std::string()) +
           "; List = " + PowerShellQuoted(IdOf(lists, o.values)) + "; Summary = " + PowerShellQuoted(o.summary) + " }";
}

}  // namespace

std::vector<Filling> CompletionFillings(Shell shell, const CompletionLists& lists)
{
    std::vector<Filling> fillings;
    for (const CompletionValues& values : lists.values) {
        if (values.file_names)
            continue;  // no values to write in
        Filling filling{PlaceholderName(values.id), {}, Filling::Layout::words, ""};
        // A fish command ends at the line's end; PowerShell's values are
        // objects, one a line.
        if (shell == Shell::fish)
            filling.break_mark = " \\";
        if (shell == Shell::powershell)
            filling.layout = Filling::Layout::lines;
        for (const CompletionChoice& choice : values.choices)
            filling.items.push_back(ValueItem(shell, choice));
        fillings.push_back(std::move(filling));
    }
    switch (shell) {
    case Shell::bash: AddBashLists(fillings, lists); break;
    case Shell::zsh: {
        Filling entries{"ARGUMENT_LINES", {}, Filling::Layout::lines, ""};
        for (const CompletionOption& o : lists.options)
            entries.items.push_back(ZshArgumentLine(lists, o));
        fillings.push_back(std::move(entries));
        break;
    }
    case Shell::fish: {
        Filling commands{"COMPLETE_COMMANDS", {}, Filling::Layout::lines, ""};
        for (const CompletionOption& o : lists.options)
            commands.items.push_back(FishCompleteCommand(lists, o));
        fillings.push_back(std::move(commands));
        break;
    }
    case Shell::powershell: {
        Filling options{"OPTIONS", {}, Filling::Layout::lines, ""};
        for (const CompletionOption& o : lists.options)
            options.items.push_back(PowerShellOption(lists, o));
        fillings.push_back(std::move(options));
        break;
    }
    }
    return fillings;
}

std::string CompletionScript(Shell shell, const CompletionLists& lists, std::string_view template_text,
                             const std::string& template_name, std::string& problem)
{
    std::string script = FillTemplate(template_text, template_name, CompletionFillings(shell, lists), problem);
    if (shell == Shell::powershell && problem.empty())
        script.insert(0, "\xEF\xBB\xBF");
    return script;
}

}  // namespace lookup
