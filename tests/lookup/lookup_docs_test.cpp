// vellarin-lookup's option table and what is made from it: each row read
// by the parser and shown by --help, the bash, zsh, fish and PowerShell
// completion scripts and the manual page as the build made them (the page as
// man shows it); and the filler of their templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>

#include "completion_lists.h"
#include "lookup_options.h"
#include "manual_page.h"
#include "program_run.h"
#include "result_columns.h"
#include "text_template.h"

namespace {

const std::string kScriptDir = VELLARIN_COMPLETION_DIR;

using program_run::Lines;
using program_run::Ran;
using program_run::ReadFile;

// Runs `args` to its end with a plain environment and `extra` added to it.
Ran RunCommand(const std::vector<std::string>& args, const std::vector<std::string>& extra = {})
{
    program_run::ProgramStart start{args, {program_run::PathEntry(), "LC_ALL=C.UTF-8"}};
    start.environment.insert(start.environment.end(), extra.begin(), extra.end());
    start.in = program_run::StreamTo::File("/dev/null", O_RDONLY);
    return program_run::RunToEnd(start);
}

// `text` with each run of blanks as one blank and no blanks at its ends.
std::string Squeezed(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\n') {
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += c;
        }
    }
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

bool HasLineWith(const std::vector<std::string>& lines, const std::vector<std::string>& parts)
{
    for (const std::string& line : lines) {
        bool all = true;
        for (const std::string& part : parts)
            all = all && line.find(part) != std::string::npos;
        if (all)
            return true;
    }
    return false;
}

// ---- The table ----------------------------------------------------------------

bool IsSmallLetter(char c) { return c >= 'a' && c <= 'z'; }

TEST(OptionTable, RowsAreWellFormed)
{
    std::set<std::string> names;
    std::set<char> letters;
    // Member pointers have no order: kept in lists, compared one by one.
    std::vector<bool lookup::LookupRequest::*> flags;
    std::vector<std::string lookup::TypedCriteria::*> values;
    std::vector<std::vector<std::string> lookup::TypedCriteria::*> lists;
    int rows = 0;
    for (const lookup::LookupOption* o = lookup::kLookupOptions; o->name != nullptr; ++o, ++rows) {
        const std::string name = o->name;
        SCOPED_TRACE("--" + name);
        ASSERT_FALSE(name.empty());
        EXPECT_TRUE(IsSmallLetter(name[0])) << "a name starts with a small letter";
        EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-"), std::string::npos)
            << "only a-z, 0-9 and '-' go in a name";
        EXPECT_TRUE(names.insert(name).second) << "the name comes twice";
        if (o->letter != '\0') {
            // getopt gives ':' and '?' meanings of their own; shells expect letters.
            const bool is_letter = IsSmallLetter(o->letter) || (o->letter >= 'A' && o->letter <= 'Z');
            EXPECT_TRUE(is_letter) << "the short form '" << o->letter << "' is not a letter";
            EXPECT_TRUE(letters.insert(o->letter).second) << "the short form '" << o->letter << "' is taken";
        }
        // A flag sets a member; an option with a value keeps it, and names it.
        EXPECT_NE(o->flag == nullptr, !o->TakesValue()) << "a row is a flag or takes a value";
        EXPECT_FALSE(o->typed != nullptr && o->typed_each != nullptr) << "a value is kept in one member";
        EXPECT_EQ(o->TakesValue(), o->value != nullptr) << "an option with a value names it";
        EXPECT_EQ(o->TakesValue(), o->values != lookup::ValueList::none) << "a value has a list for Tab";
        if (o->flag != nullptr) {
            EXPECT_EQ(std::find(flags.begin(), flags.end(), o->flag), flags.end())
                << "another row sets the same member";
            flags.push_back(o->flag);
        }
        if (o->typed != nullptr) {
            EXPECT_EQ(std::find(values.begin(), values.end(), o->typed), values.end())
                << "another row keeps its value in the same member";
            values.push_back(o->typed);
        }
        if (o->typed_each != nullptr) {
            EXPECT_EQ(std::find(lists.begin(), lists.end(), o->typed_each), lists.end())
                << "another row keeps its values in the same member";
            lists.push_back(o->typed_each);
        }
        // The summary is shown alone and joined with the details, as typed
        // in --help and with a capital and a full stop in the manual page.
        ASSERT_NE(o->summary, nullptr);
        ASSERT_NE(o->details, nullptr);
        const std::string description = std::string(o->summary) + o->details;
        EXPECT_TRUE(IsSmallLetter(o->summary[0])) << "a summary starts with a small letter";
        EXPECT_EQ(description.find_first_of("\t\n\\"), std::string::npos) << "a description is plain text on one line";
        EXPECT_NE(description.back(), '.') << "the manual page adds the full stop";
    }
    EXPECT_GT(rows, 0);
}

// What a new row must reach: if one of these fails, the message names the
// option and the place that lacks it.
TEST(OptionTable, EveryRowReachesEveryPlace)
{
    const Ran help = RunCommand({VELLARIN_LOOKUP, "--help"});
    ASSERT_EQ(help.exit_status, 0) << help.err;
    const std::vector<std::string> help_lines = Lines(help.out);
    for (const std::string& line : help_lines)
        EXPECT_LE(line.size(), 79u) << "--help is wider than a terminal: " << line;

    const std::vector<std::string> bash = Lines(ReadFile(kScriptDir + "/bash/vellarin-lookup"));
    const std::vector<std::string> zsh = Lines(ReadFile(kScriptDir + "/zsh/_vellarin-lookup"));
    const std::vector<std::string> fish = Lines(ReadFile(kScriptDir + "/fish/vellarin-lookup.fish"));
    const std::vector<std::string> powershell = Lines(ReadFile(kScriptDir + "/powershell/vellarin-lookup.ps1"));
    const lookup::CompletionLists lists = lookup::ToolCompletionLists();
    // Wide enough that no entry wraps or is hyphenated.
    const Ran man = RunCommand({VELLARIN_MAN, "--warnings", "-l", VELLARIN_MANUAL_PAGE}, {"MANWIDTH=400"});
    ASSERT_EQ(man.exit_status, 0) << man.err;
    EXPECT_EQ(man.err, "") << "man warns about the manual page";
    const std::size_t options_at = man.out.find("\nOPTIONS\n");
    const std::size_t options_end = man.out.find("\nEXIT STATUS\n");
    ASSERT_NE(options_at, std::string::npos) << man.out;
    ASSERT_NE(options_end, std::string::npos) << man.out;
    std::vector<std::string> manual_options;
    for (const std::string& line : Lines(man.out.substr(options_at, options_end - options_at)))
        manual_options.push_back(Squeezed(line));

    for (const lookup::LookupOption* o = lookup::kLookupOptions; o->name != nullptr; ++o) {
        const std::string long_form = std::string("--") + o->name;
        const std::string short_form = o->letter != '\0' ? std::string("-") + o->letter : "";
        const std::string summary = o->summary;
        const std::string value = o->value != nullptr ? o->value : "";
        SCOPED_TRACE(long_form);

        // The parser takes each form, with a value when the option has one,
        // and sets the flag's member.
        for (const std::string& form : {long_form, short_form}) {
            if (form.empty())
                continue;
            std::vector<std::string> args{"vellarin-lookup", form};
            if (!value.empty())
                args.emplace_back("");  // an empty value means any
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(&a[0]);
            argv.push_back(nullptr);
            const lookup::ParsedArguments parsed =
                lookup::ParseArguments(static_cast<int>(args.size()), argv.data(), "UTF-8");
            EXPECT_EQ(parsed.error.find("option '"), std::string::npos) << "the parser: " << parsed.error;
            if (o->flag != nullptr) {
                EXPECT_TRUE(parsed.request.*o->flag) << "the parser does not set the flag of " << form;
            }
        }

        // --help: "  -t, --type TYPE   only streets of this type..."
        std::string help_entry = short_form.empty() ? "      " : "  " + short_form + ", ";
        help_entry += long_form + (value.empty() ? "" : " " + value) + "  ";
        EXPECT_TRUE(HasLineWith(help_lines, {help_entry, summary}))
            << "--help has no line with '" << help_entry << "' and '" << summary << "'";

        // bash: offered among the options, and its values by either form.
        std::string bash_options;
        for (const std::string& line : bash)
            bash_options += line + "\n";
        const std::string options_start = "local -a options=(";
        bash_options = bash_options.substr(bash_options.find(options_start) + options_start.size());
        bash_options = " " + Squeezed(bash_options.substr(0, bash_options.find(')'))) + " ";
        EXPECT_NE(bash_options.find(" " + long_form + " "), std::string::npos) << "the bash script's options lack it";
        if (!short_form.empty()) {
            EXPECT_NE(bash_options.find(" " + short_form + " "), std::string::npos)
                << "the bash script's options lack " << short_form;
        }
        if (!value.empty()) {
            EXPECT_TRUE(HasLineWith(bash, {"[" + long_form + "]="})) << "the bash script offers no values for it";
            if (!short_form.empty()) {
                EXPECT_TRUE(HasLineWith(bash, {"[" + short_form + "]="}))
                    << "the bash script offers no values for " << short_form;
            }
        }

        // zsh: an _arguments entry with the summary.
        std::vector<std::string> zsh_entry{"[" + summary + "]"};
        zsh_entry.push_back(short_form.empty() ? "'" + long_form : "," + long_form);
        EXPECT_TRUE(HasLineWith(zsh, zsh_entry)) << "the zsh script has no option line for it";
        // zsh offers an option again only where each value given counts.
        EXPECT_EQ(HasLineWith(zsh, {"'*'", "[" + summary + "]"}), o->Repeats())
            << "the zsh script's option line says wrongly whether it may be given again";

        // fish: a complete command with the summary.
        std::vector<std::string> fish_command{"complete -c vellarin-lookup ", " -l " + std::string(o->name) + " ",
                                              "-d '" + summary + "'"};
        if (!short_form.empty())
            fish_command.push_back(" -s " + std::string(1, o->letter) + " ");
        EXPECT_TRUE(HasLineWith(fish, fish_command)) << "the fish script has no complete command for it";

        // PowerShell: an object with both forms, the list of its values ('' for
        // a flag) and the summary.
        const lookup::CompletionValues* values = lookup::ValuesOf(lists, o->values);
        const std::string list_id = values != nullptr ? values->id : "";
        EXPECT_TRUE(HasLineWith(powershell, {"Long = '" + long_form + "'", "Short = '" + short_form + "'",
                                             "List = '" + list_id + "'", "Summary = '" + summary + "'"}))
            << "the PowerShell script has no object for it";

        // The manual page: "-t, --type=TYPE", then the description.
        std::string heading = short_form.empty() ? long_form : short_form + ", " + long_form;
        if (!value.empty())
            heading += "=" + value;
        std::string capital_summary = summary;
        capital_summary[0] = static_cast<char>(capital_summary[0] - 'a' + 'A');
        bool listed = false;
        for (std::size_t i = 0; i + 1 < manual_options.size() && !listed; ++i)
            listed = manual_options[i] == heading && manual_options[i + 1].rfind(capital_summary, 0) == 0;
        EXPECT_TRUE(listed) << "the manual page's OPTIONS has no entry '" << heading << "' with '" << capital_summary
                            << "'";
    }
}

// ---- The manual page's text ----------------------------------------------------

TEST(ManualPage, RoffTextKeepsTextAsText)
{
    const struct {
        const char* text;
        const char* roff;
    } cases[] = {
        {"see --list-types", "see \\-\\-list\\-types"},
        {"ask for -t LINE", "ask for \\-t LINE"},
        {"(-t LINE)", "(\\-t LINE)"},
        {"Windows-1252 text", "Windows-1252 text"},
        {".starts with a dot", "\\&.starts with a dot"},
        {"'starts with a quote", "\\&'starts with a quote"},
        {"a \\ backslash", "a \\e backslash"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lookup::RoffText(c.text), c.roff) << c.text;
}

// The page's formats name the results' columns and JSON keys as their table
// has them, in its order.
TEST(ManualPage, FormatsNameEveryColumnAndJsonKey)
{
    auto sentence = [](const std::vector<std::string>& items) {
        std::string text;
        for (std::size_t i = 0; i < items.size(); ++i)
            text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
        return text;
    };
    std::vector<std::string> labels;
    std::vector<std::string> keys;
    for (const ResultColumn& column : kResultColumns) {
        labels.push_back(column.label);
        keys.push_back(column.json_key);
        if (column.json_field_key != nullptr)
            keys.push_back(column.json_field_key);
    }
    const Ran man = RunCommand({VELLARIN_MAN, "--warnings", "-l", VELLARIN_MANUAL_PAGE}, {"MANWIDTH=400"});
    ASSERT_EQ(man.exit_status, 0) << man.err;
    EXPECT_EQ(man.err, "") << "man warns about the manual page";
    const std::size_t formats_at = man.out.find("\nFORMATS\n");
    ASSERT_NE(formats_at, std::string::npos) << man.out;
    const std::string formats = Squeezed(man.out.substr(formats_at, man.out.find("\nNEAR MISSES\n") - formats_at));
    const std::string table = "Aligned columns " + sentence(labels) + " under a header";
    EXPECT_NE(formats.find(table), std::string::npos) << "the manual page's table format lacks '" << table << "':\n"
                                                      << formats;
    const std::string json = "with the keys " + sentence(keys) + ".";
    EXPECT_NE(formats.find(json), std::string::npos) << "the manual page's json format lacks '" << json << "':\n"
                                                     << formats;
}

// ---- Templates -------------------------------------------------------------------

using lookup::Filling;

TEST(TextTemplate, FillsWordsAndLines)
{
    const std::vector<Filling> fillings = {
        {"WORDS", {"a", "b", "c"}, Filling::Layout::words, ""},
        {"LINES", {"first", "second"}, Filling::Layout::lines, ""},
        {"NONE", {}, Filling::Layout::lines, ""},
        {"EMPTY", {}, Filling::Layout::words, ""},
    };
    std::string problem;
    const std::string filled =
        lookup::FillTemplate("x=(@WORDS@) y=(@EMPTY@)\n  @LINES@\n\t@NONE@\n${list[@]} a@b @lower@ @@ mail@host.@\nend",
                             "t.in", fillings, problem);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(filled, "x=(a b c) y=()\n  first\n  second\n${list[@]} a@b @lower@ @@ mail@host.@\nend");
}

TEST(TextTemplate, WrapsWordsUnderTheirLine)
{
    std::vector<std::string> words(30, "word");
    std::string problem;
    const std::string filled =
        lookup::FillTemplate("    v=(@W@)\n", "t.in", {{"W", words, Filling::Layout::words, " \\"}}, problem);
    ASSERT_EQ(problem, "");
    const std::vector<std::string> lines = Lines(filled);
    ASSERT_EQ(lines.size(), 2u) << filled;
    EXPECT_LE(lines[0].size(), 100u);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 2), " \\");
    EXPECT_EQ(lines[1].rfind("        word", 0), 0u) << "four more than the line's own indentation";
    EXPECT_EQ(lines[1].back(), ')');
    // Nothing lost: the words, in order, once the break is undone.
    std::string joined;
    for (const std::string& word : words)
        joined += (joined.empty() ? "" : " ") + word;
    EXPECT_EQ(Squeezed(lines[0].substr(0, lines[0].size() - 2) + lines[1]), "v=(" + joined + ")");
}

TEST(TextTemplate, NamesTheTemplateTheLineAndTheProblem)
{
    const std::vector<Filling> fillings = {
        {"USED", {"x"}, Filling::Layout::words, ""},
        {"LINES", {"x"}, Filling::Layout::lines, ""},
    };
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"@USED@\n@LINES@\n@TYPO@\n", "t.in:3: unknown placeholder @TYPO@"},
        {"@USED@\n", "t.in: has no @LINES@"},
        {"@USED@\nx @LINES@\n", "t.in:2: @LINES@ must stand alone on its line"},
        {"@USED@\n@LINES@ x\n", "t.in:2: @LINES@ must stand alone on its line"},
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_EQ(lookup::FillTemplate(c.text, "t.in", fillings, problem), "") << c.text;
        EXPECT_EQ(problem, c.problem) << c.text;
    }
}

}  // namespace
