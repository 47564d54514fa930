#include "completion_scripts.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string_view>
#include <utility>

#include "cp1252.h"
#include "lookup_args.h"
#include "street_data.h"
#include "street_rules.h"

namespace lookup {

namespace {

// What the menus say about each option of kOptions, and what its value is.
// Every option of the tool needs a row here; the build stops if one lacks it.
struct OptionText {
    const char* name;
    const char* summary;
    const char* value_name;  // nullptr for an option without a value
};
const OptionText kOptionTexts[] = {
    {"type", "only streets of this type", "street type"},
    {"direction", "only streets with this direction", "direction"},
    {"community", "only streets in this community", "community"},
    {"format", "output format", "format"},
    {"count", "print only the number of matching streets", nullptr},
    {"list-types", "list the street types with their variants", nullptr},
    {"list-communities", "list the communities with their codes", nullptr},
    {"help", "show the help and exit", nullptr},
    {"version", "show the version and exit", nullptr},
};

const OptionText* TextOf(const char* name)
{
    for (const OptionText& text : kOptionTexts) {
        if (std::strcmp(text.name, name) == 0)
            return &text;
    }
    return nullptr;
}

// Table text (Windows-1252) in UTF-8; a byte without a character is a problem.
std::string Utf8(const char* table_text, std::string& problem)
{
    for (const char* p = table_text; *p != '\0'; ++p) {
        if (!cp1252::IsDefined(static_cast<unsigned char>(*p)) && problem.empty()) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(*p));
            problem = std::string("table text \"") + table_text + "\" holds the byte " + hex +
                      ", which Windows-1252 leaves without a character";
        }
    }
    std::string out;
    cp1252::AppendUtf8(out, table_text, "");
    return out;
}

// Each word once, the first time it comes: a variant two types share is
// read as the first of them, and that is the type its note names.
void AddChoice(std::vector<CompletionChoice>& choices, std::set<std::string>& seen, std::string word, std::string note)
{
    if (seen.insert(word).second)
        choices.push_back({std::move(word), std::move(note)});
}

std::vector<CompletionChoice> StreetTypeChoices(std::string& problem)
{
    std::vector<CompletionChoice> choices;
    std::set<std::string> seen;
    for (const StreetTypeEntry* type = street_types; type->name != nullptr; ++type) {
        const StreetTypeWords words = TypeWordsOf(*type);
        for (int i = 0; i < words.count; ++i) {
            // The type the tool reads this word as, by its own rule.
            const int row = FindStreetType(words.word[i]);
            const char* read_as = row >= 0 ? street_types[row].name : type->name;
            const bool is_name = std::strcmp(read_as, words.word[i]) == 0;
            AddChoice(choices, seen, Utf8(words.word[i], problem), is_name ? "" : Utf8(read_as, problem));
        }
    }
    return choices;
}

std::vector<CompletionChoice> DirectionChoices()
{
    std::vector<CompletionChoice> choices;
    for (const char letter : kDirectionLetters)
        choices.push_back({std::string(1, letter), ""});
    return choices;
}

// Codes and names, each with the other as its note.
std::vector<CompletionChoice> CommunityChoices(std::string& problem)
{
    std::vector<CompletionChoice> choices;
    std::set<std::string> seen;
    for (const CommunityEntry* entry = communities; entry->name != nullptr; ++entry) {
        const std::string code = Utf8(entry->code, problem);
        const std::string name = Utf8(entry->name, problem);
        AddChoice(choices, seen, code, name);
        AddChoice(choices, seen, name, code);
    }
    return choices;
}

std::vector<CompletionChoice> FormatChoices()
{
    std::vector<CompletionChoice> choices;
    for (const FormatName* format = kFormatNames; format->name != nullptr; ++format)
        choices.push_back({format->name, ""});
    return choices;
}

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

bool HasControl(std::string_view text)
{
    for (const char c : text) {
        if (IsControl(static_cast<unsigned char>(c)))
            return true;
    }
    return false;
}

bool IsNameCharacter(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// An option's name as part of a shell identifier: list-types -> list_types.
std::string Identifier(const std::string& name)
{
    std::string id = name;
    for (char& c : id) {
        if (c == '-')
            c = '_';
    }
    return id;
}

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

constexpr const char* kGeneratedNote =
    "# Written by vellarin_completion_gen from vellarin-lookup's own option table\n"
    "# and street tables when the tool is built; change those, not this file.\n";

// A bash array's words, wrapped under `indent` columns of blanks.
std::string WrappedWords(const std::vector<std::string>& words, std::size_t first_column, std::size_t indent)
{
    std::string out;
    std::size_t column = first_column;
    for (const std::string& word : words) {
        if (!out.empty() && column + 1 + word.size() > 100) {
            out += "\n" + std::string(indent, ' ');
            column = indent;
        } else if (!out.empty()) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
    }
    return out;
}

}  // namespace

CompletionLists ToolCompletionLists(std::string& problem)
{
    problem.clear();
    CompletionLists lists;
    for (const option* o = kOptions; o->name != nullptr; ++o) {
        CompletionOption entry;
        entry.name = o->name;
        // kShortOptions begins with ':', which no option has as its letter.
        if (o->val > 0 && o->val < 256 && o->val != ':' && std::strchr(kShortOptions, o->val) != nullptr)
            entry.letter = static_cast<char>(o->val);
        const OptionText* text = TextOf(o->name);
        if (text == nullptr) {
            problem = "option --" + entry.name + " has no row in kOptionTexts (src/lookup/completion_scripts.cpp)";
            return lists;
        }
        entry.summary = text->summary;
        if (o->has_arg == optional_argument) {
            problem = "option --" + entry.name + " takes an optional value, which the completion scripts do not offer";
            return lists;
        }
        entry.takes_value = o->has_arg == required_argument;
        if (entry.takes_value != (text->value_name != nullptr)) {
            problem = "option --" + entry.name + (entry.takes_value ? " takes a value" : " takes no value") +
                      " but its row in kOptionTexts (src/lookup/completion_scripts.cpp) says otherwise";
            return lists;
        }
        if (entry.takes_value) {
            entry.value_name = text->value_name;
            if (entry.name == "type")
                entry.choices = StreetTypeChoices(problem);
            else if (entry.name == "direction")
                entry.choices = DirectionChoices();
            else if (entry.name == "community")
                entry.choices = CommunityChoices(problem);
            else if (entry.name == "format")
                entry.choices = FormatChoices();
            else
                problem = "option --" + entry.name + " takes a value the completion scripts have no list for";
            if (!problem.empty())
                return lists;
        }
        lists.options.push_back(std::move(entry));
    }
    for (const OptionText& text : kOptionTexts) {
        bool known = false;
        for (const option* o = kOptions; o->name != nullptr && !known; ++o)
            known = std::strcmp(o->name, text.name) == 0;
        if (!known) {
            problem = std::string("kOptionTexts (src/lookup/completion_scripts.cpp) names --") + text.name +
                      ", which vellarin-lookup does not have";
            return lists;
        }
    }
    return lists;
}

std::string CheckCompletionLists(const CompletionLists& lists)
{
    if (lists.options.empty())
        return "no options";
    std::set<std::string> names;
    std::set<char> letters;
    for (const CompletionOption& o : lists.options) {
        const std::string what = "option --" + o.name;
        if (o.name.empty() || o.name[0] == '-')
            return "an option has an empty name or one that starts with '-': '" + o.name + "'";
        for (const char c : o.name) {
            if (!IsNameCharacter(c))
                return what + ": only a-z, 0-9 and '-' go in an option's name";
        }
        if (!names.insert(o.name).second)
            return what + " comes twice";
        if (o.letter != '\0' && (!IsLetter(o.letter) || !letters.insert(o.letter).second))
            return what + ": its short form '" + std::string(1, o.letter) + "' is not a letter or is taken";
        if (o.summary.empty() || HasControl(o.summary))
            return what + ": its summary is empty or holds a control character";
        if (!o.takes_value) {
            if (!o.choices.empty() || !o.value_name.empty())
                return what + " takes no value but has choices or a value name";
            continue;
        }
        if (o.value_name.empty() || HasControl(o.value_name) || o.value_name.find(':') != std::string::npos)
            return what + ": its value name is empty or holds a control character or ':'";
        std::set<std::string> words;
        for (const CompletionChoice& choice : o.choices) {
            if (choice.word.empty() || choice.word[0] == '-')
                return what + ": a choice is empty or starts with '-': '" + choice.word + "'";
            if (HasControl(choice.word) || HasControl(choice.note))
                return what + ": the choice '" + choice.word + "' holds a control character";
            if (!words.insert(choice.word).second)
                return what + ": the choice '" + choice.word + "' comes twice";
        }
    }
    return std::string();
}

std::string BashCompletionScript(const CompletionLists& lists)
{
    // Short letters: those that take a value and those that do not, for a
    // group such as "-nc".
    std::string flag_letters;
    std::string value_letters;
    std::vector<std::string> option_words;
    for (const CompletionOption& o : lists.options) {
        if (o.letter != '\0')
            (o.takes_value ? value_letters : flag_letters) += o.letter;
        option_words.push_back("--" + o.name);
        if (o.letter != '\0')
            option_words.push_back(std::string("-") + o.letter);
    }

    std::string s = "# bash completion for vellarin-lookup                          -*- shell-script -*-\n";
    s += kGeneratedNote;
    s += R"bash(
# Offers the options, and the values of those that take one: typed in any
# case, offered as the tool lists them, quoted for the shell (or for the
# quote the word was opened with).
_vellarin_lookup()
{
    local cur=$2 option=$3 word=${COMP_WORDS[COMP_CWORD]} i c
    COMPREPLY=()

    # After "--" come only the words of the street name, which are not offered.
    for ((i = 1; i < COMP_CWORD; i++)); do
        [[ ${COMP_WORDS[i]} == -- ]] && return 0
    done

    # "--type=ST" comes as the words "--type" "=" "ST".
    if [[ $option == = ]] && ((COMP_CWORD >= 2)); then
        option=${COMP_WORDS[COMP_CWORD - 2]}
    fi
)bash";
    if (!value_letters.empty()) {
        s += "    # A letter that takes a value may end a group of short options: \"-nc\".\n";
        s += "    if [[ $option =~ ^-[" + flag_letters + "]+([" + value_letters + "])$ ]]; then\n";
        s += "        option=-${BASH_REMATCH[1]}\n    fi\n";
    }
    s += "\n    local -a values=()\n    case $option in\n";
    for (const CompletionOption& o : lists.options) {
        if (!o.takes_value)
            continue;
        s += "    --" + o.name;
        if (o.letter != '\0')
            s += std::string(" | -") + o.letter;
        std::vector<std::string> quoted;
        for (const CompletionChoice& choice : o.choices)
            quoted.push_back(ShellQuoted(choice.word));
        s += ")\n        values=(" + WrappedWords(quoted, 16, 12) + ")\n        ;;\n";
    }
    s += "    *)\n        [[ $cur == -* ]] && values=(" + WrappedWords(option_words, 36, 12) +
         ")\n        ;;\n    esac\n";
    s += R"bash(
    # The word as typed, without its quoting. Inside an open quote the text
    # after the quote is all that is completed.
    local quote= text=
    if [[ $word == [\"\']* && $cur != "$word" ]]; then
        quote=${word:0:1}
    fi
    for ((i = 0; i < ${#cur}; i++)); do
        c=${cur:i:1}
        if [[ $c == \\ && $quote != \' ]] && ((i + 1 < ${#cur})); then
            ((++i))
            c=${cur:i:1}
        fi
        text+=$c
    done

    local value reply
    for value in "${values[@]}"; do
        [[ ${value,,} == "${text,,}"* ]] || continue
        if [[ -z $quote ]]; then
            printf -v reply %q "$value"
        else
            reply=
            for ((i = 0; i < ${#value}; i++)); do
                c=${value:i:1}
                case $quote$c in
                \"[\\\"\$\`]) reply+=\\$c ;;
                \'\') reply+="'\\''" ;;
                *) reply+=$c ;;
                esac
            done
        fi
        COMPREPLY+=("$reply")
    done
    return 0
}
complete -F _vellarin_lookup vellarin-lookup
)bash";
    return s;
}

std::string ZshCompletionScript(const CompletionLists& lists)
{
    std::string s = "#compdef vellarin-lookup\n# zsh completion for vellarin-lookup.\n";
    s += kGeneratedNote;
    s += "\nlocal curcontext=$curcontext state state_descr line ret=1\ntypeset -A opt_args\n";
    for (const CompletionOption& o : lists.options) {
        if (!o.takes_value)
            continue;
        // _describe's form: the word, its colons escaped, then ':' and the note.
        s += "local -a " + Identifier(o.name) + "_values\n" + Identifier(o.name) + "_values=(\n";
        for (const CompletionChoice& choice : o.choices) {
            std::string item = Escaped(choice.word, "\\:");
            if (!choice.note.empty())
                item += ':' + choice.note;
            s += "    " + ShellQuoted(item) + "\n";
        }
        s += ")\n";
    }
    s += "\n_arguments -s -S -C \\\n";
    for (const CompletionOption& o : lists.options) {
        // '(-t --type)'{-t+,--type=}'[summary]:value name:->type', where the
        // first part keeps the two forms from being given both.
        std::string rest = "[" + Escaped(o.summary, "\\[]") + "]";
        if (o.takes_value)
            rest += ":" + o.value_name + ":->" + Identifier(o.name);
        s += "    ";
        if (o.letter != '\0') {
            const std::string letter(1, o.letter);
            s += ShellQuoted("(-" + letter + " --" + o.name + ")");
            s += "{-" + letter + (o.takes_value ? "+" : "");
            s += ",--" + o.name + (o.takes_value ? "=" : "") + "}";
            s += ShellQuoted(rest);
        } else {
            s += ShellQuoted("--" + o.name + (o.takes_value ? "=" : "") + rest);
        }
        s += " \\\n";
    }
    s += "    '*:street name: ' && ret=0\n\ncase $state in\n";
    for (const CompletionOption& o : lists.options) {
        if (!o.takes_value)
            continue;
        const std::string id = Identifier(o.name);
        s += "(" + id + ") _describe -t " + o.name + "-values ";
        s += ShellQuoted(o.value_name);
        s += " " + id + "_values && ret=0 ;;\n";
    }
    s += "esac\nreturn ret\n";
    return s;
}

std::string FishCompletionScript(const CompletionLists& lists)
{
    std::string s = "# fish completion for vellarin-lookup.\n";
    s += kGeneratedNote;
    s += "\n# The street name is not offered, nor are file names.\ncomplete -c vellarin-lookup -f\n";
    for (const CompletionOption& o : lists.options) {
        if (!o.takes_value)
            continue;
        s += "\nfunction __vellarin_lookup_" + Identifier(o.name) + "_values\n";
        for (const CompletionChoice& choice : o.choices) {
            if (choice.note.empty())
                s += "    printf '%s\\n' " + FishQuoted(choice.word) + "\n";
            else
                s += "    printf '%s\\t%s\\n' " + FishQuoted(choice.word) + " " + FishQuoted(choice.note) + "\n";
        }
        s += "end\n";
    }
    s += "\n";
    for (const CompletionOption& o : lists.options) {
        s += "complete -c vellarin-lookup";
        if (o.letter != '\0')
            s += std::string(" -s ") + o.letter;
        s += " -l " + o.name + " -d " + FishQuoted(o.summary);
        if (o.takes_value)
            s += " -x -a '(__vellarin_lookup_" + Identifier(o.name) + "_values)'";
        s += "\n";
    }
    return s;
}

}  // namespace lookup
