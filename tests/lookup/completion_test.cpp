// The shell completion of vellarin-lookup: the generated bash script driven
// the way bash drives it (the completion function with COMP_WORDS set, and
// an interactive bash on a terminal pressing Tab) and read by shellcheck, the
// zsh and fish scripts read by their shells, the PowerShell script's lists
// read back by PowerShell's quoting rules (no PowerShell runs here), and the
// lists they are made from, checked here rather than at build time (they are
// constants).
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include "completion_scripts.h"
#include "cp1252.h"
#include "program_run.h"
#include "street_data.h"

namespace {

const std::string kScriptDir = VELLARIN_COMPLETION_DIR;
const std::string kTemplateDir = VELLARIN_COMPLETION_TEMPLATES;
const std::string kBashScript = kScriptDir + "/bash/vellarin-lookup";
const std::string kZshScript = kScriptDir + "/zsh/_vellarin-lookup";
const std::string kFishScript = kScriptDir + "/fish/vellarin-lookup.fish";
const std::string kPowerShellScript = kScriptDir + "/powershell/vellarin-lookup.ps1";
const std::string kBash = VELLARIN_BASH;
const std::string kZsh = VELLARIN_ZSH;
const std::string kFish = VELLARIN_FISH;
const std::string kShellcheck = VELLARIN_SHELLCHECK;

// A folder of this run's own for scripts, rc files and HOME, removed at exit.
class Scratch {
public:
    Scratch()
    {
        std::string pattern = testing::TempDir() + "vellarin-completion-XXXXXX";
        if (mkdtemp(&pattern[0]) != nullptr)
            path_ = pattern + "/";
    }
    ~Scratch()
    {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

const std::string& ScratchDir()
{
    static const Scratch scratch;
    EXPECT_FALSE(scratch.path().empty()) << "cannot make a temporary folder";
    return scratch.path();
}

using program_run::Lines;
using program_run::Ran;
using program_run::ReadFile;

// Runs `args` to its end with a plain environment, standard output and
// standard error read back together in Ran::out.
Ran RunCommand(const std::vector<std::string>& args)
{
    program_run::ProgramStart start{args, {program_run::PathEntry(), "HOME=" + ScratchDir(), "LC_ALL=C.UTF-8"}};
    start.in = program_run::StreamTo::File("/dev/null", O_RDONLY);
    start.err = program_run::StreamTo::JoinedToOut();
    return program_run::RunToEnd(start);
}

std::string WriteTemporary(const std::string& name, const std::string& text)
{
    const std::string path = ScratchDir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// The script of `shell` made from its template and `lists`, as the build
// makes it, written to a file of its own; its path.
std::string WriteScript(lookup::Shell shell, const lookup::CompletionLists& lists, const std::string& name)
{
    const std::string template_name = shell == lookup::Shell::bash   ? "vellarin-lookup.bash.in"
                                      : shell == lookup::Shell::zsh  ? "_vellarin-lookup.zsh.in"
                                      : shell == lookup::Shell::fish ? "vellarin-lookup.fish.in"
                                                                     : "vellarin-lookup.ps1.in";
    std::string problem;
    const std::string script =
        lookup::CompletionScript(shell, lists, ReadFile(kTemplateDir + "/" + template_name), template_name, problem);
    EXPECT_EQ(problem, "");
    return WriteTemporary(name, script);
}

// ---- What a script can carry -------------------------------------------------

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

bool HasControl(const std::string& text)
{
    for (const char c : text) {
        if (IsControl(static_cast<unsigned char>(c)))
            return true;
    }
    return false;
}

bool IsNameCharacter(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// What in `lists` a completion script cannot carry, or empty: a missing or
// repeated name, a short form that is not a letter, an option whose values
// no list holds, a list without values (but a list of file names, which has
// none), a control character.
std::string WhatAScriptCannotCarry(const lookup::CompletionLists& lists)
{
    if (lists.options.empty())
        return "no options";
    std::set<std::string> names;
    std::set<char> letters;
    for (const lookup::CompletionOption& o : lists.options) {
        const std::string what = "option --" + o.name;
        if (o.name.empty() || o.name[0] == '-')
            return "an option has an empty name or one that starts with '-': '" + o.name + "'";
        for (const char c : o.name) {
            if (!IsNameCharacter(c))
                return what + ": only a-z, 0-9 and '-' go in an option's name";
        }
        if (!names.insert(o.name).second)
            return what + " comes twice";
        if (o.letter != '\0' && !IsAsciiLetter(o.letter))
            return what + ": its short form '" + std::string(1, o.letter) + "' is not a letter";
        if (o.letter != '\0' && !letters.insert(o.letter).second)
            return what + ": its short form '" + std::string(1, o.letter) + "' is taken";
        if (o.summary.empty() || HasControl(o.summary))
            return what + ": its summary is empty or holds a control character";
        if (o.values != lookup::ValueList::none && lookup::ValuesOf(lists, o.values) == nullptr)
            return what + " offers values that no list holds";
    }
    std::set<std::string> ids;
    for (const lookup::CompletionValues& values : lists.values) {
        const std::string what = "the list " + values.id;
        if (values.id.empty() || values.id.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") != std::string::npos)
            return "a list's id is empty or holds more than a-z and '_': '" + values.id + "'";
        if (!ids.insert(values.id).second)
            return what + " comes twice";
        if (values.label.empty() || HasControl(values.label) || values.label.find(':') != std::string::npos)
            return what + ": its label is empty or holds a control character or ':'";
        if (values.file_names) {
            if (!values.choices.empty())
                return what + " holds values, but the shell offers its file names";
            continue;
        }
        if (values.choices.empty())
            return what + " has no values";
        std::set<std::string> words;
        for (const lookup::CompletionChoice& choice : values.choices) {
            if (choice.word.empty() || choice.word[0] == '-')
                return what + ": a value is empty or starts with '-': '" + choice.word + "'";
            if (HasControl(choice.word) || HasControl(choice.note))
                return what + ": the value '" + choice.word + "' holds a control character";
            if (!words.insert(choice.word).second)
                return what + ": the value '" + choice.word + "' comes twice";
        }
    }
    return std::string();
}

// ---- bash: the completion function as bash calls it ------------------------

// Sets COMP_WORDS and COMP_CWORD as bash does for the words given (the last
// is the one being completed), calls the function with readline's text as
// $2 and the word before as $3, and prints per reply the reply, a tab, the
// words the shell makes of it once inserted (closed by the quote the word
// was opened with) and their count.
constexpr const char* kBashDriver = R"bash(
script=$1 text=$2
shift 2
source "$script" || exit 3
[[ $(complete -p vellarin-lookup) == 'complete -F _vellarin_lookup vellarin-lookup' ]] || exit 4
COMP_WORDS=("$@")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
COMP_LINE="${COMP_WORDS[*]}"
COMP_POINT=${#COMP_LINE}
word=${COMP_WORDS[COMP_CWORD]}
quote=
[[ $word == [\"\']* && $text != "$word" ]] && quote=${word:0:1}
_vellarin_lookup vellarin-lookup "$text" "${COMP_WORDS[COMP_CWORD - 1]}" || exit 5
for reply in "${COMPREPLY[@]}"; do
    eval "parsed=($quote$reply$quote)"
    printf '%s\t%s\t%s\n' "$reply" "${parsed[0]}" "${#parsed[@]}"
done
)bash";

struct Offered {
    std::set<std::string> replies;  // as inserted into the line
    std::set<std::string> words;    // as the tool then receives them
};

Offered BashOffers(const std::string& script, const std::vector<std::string>& words, const std::string& text)
{
    std::vector<std::string> args{kBash, "--norc", "--noprofile", "-c", kBashDriver, "driver", script, text};
    args.insert(args.end(), words.begin(), words.end());
    const Ran ran = RunCommand(args);
    Offered offered;
    EXPECT_EQ(ran.exit_status, 0) << ran.out;
    for (const std::string& line : Lines(ran.out)) {
        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = line.rfind('\t');
        if (tab1 == std::string::npos || tab1 == tab2) {
            ADD_FAILURE() << "unexpected driver output: " << line;
            continue;
        }
        offered.replies.insert(line.substr(0, tab1));
        offered.words.insert(line.substr(tab1 + 1, tab2 - tab1 - 1));
        EXPECT_EQ(line.substr(tab2 + 1), "1") << "the reply " << line.substr(0, tab1) << " is not one word";
    }
    return offered;
}

using Words = std::set<std::string>;

// A folder of its own holding queries.txt, "more queries.txt" and folder/,
// for --file to offer; its path, ending in '/'.
const std::string& BatchFiles()
{
    static const std::string dir = [] {
        const std::string made = ScratchDir() + "batch/";
        std::filesystem::create_directories(made + "folder");
        WriteTemporary("batch/queries.txt", "HIGH\n");
        WriteTemporary("batch/more queries.txt", "KINGSWAY\n");
        return made;
    }();
    return dir;
}

struct BashCase {
    const char* what;
    std::vector<std::string> words;  // COMP_WORDS; the last one is completed
    std::string text;                // what readline completes ($2)
    Words expected;                  // the words the tool receives
};

TEST(BashCompletion, OffersOptionsAndTheirValues)
{
    const std::string nvc = "N. Vancouver City";
    const std::string nvd = "N. Vancouver Dist.";
    const BashCase cases[] = {
        {"long option", {"vellarin-lookup", "--co"}, "--co", {"--count", "--community"}},
        {"long options by prefix", {"vellarin-lookup", "--list-"}, "--list-", {"--list-types", "--list-communities"}},
        {"option after a value", {"vellarin-lookup", "-c", "BU", "--cou"}, "--cou", {"--count"}},
        {"type prefix", {"vellarin-lookup", "-t", "ST"}, "ST", {"STREET", "ST"}},
        {"type in small letters", {"vellarin-lookup", "--type", "st"}, "st", {"STREET", "ST"}},
        {"type after '='", {"vellarin-lookup", "--type", "=", "ST"}, "ST", {"STREET", "ST"}},
        {"type variant", {"vellarin-lookup", "-t", "LN"}, "LN", {"LN", "LNWY"}},
        {"direction", {"vellarin-lookup", "-d", ""}, "", {"N", "S", "E", "W"}},
        {"format", {"vellarin-lookup", "--format", ""}, "", {"table", "tsv", "json", "lines"}},
        {"format after '='", {"vellarin-lookup", "--format", "="}, "", {"table", "tsv", "json", "lines"}},
        {"format prefix", {"vellarin-lookup", "-f", "t"}, "t", {"table", "tsv"}},
        {"community code", {"vellarin-lookup", "-c", "NV"}, "NV", {"NVC", "NVD"}},
        {"community codes and names",
         {"vellarin-lookup", "-c", "n"},
         "n",
         {"NW", "New Westminster", "NVC", nvc, "NVD", nvd}},
        {"community with blanks, escaped", {"vellarin-lookup", "-c", "N.\\ V"}, "N.\\ V", {nvc, nvd}},
        {"community with blanks, small letters", {"vellarin-lookup", "-c", "harr"}, "harr", {"Harrison Hot Springs"}},
        {"community in double quotes", {"vellarin-lookup", "-c", "\"N. Vancouver D"}, "N. Vancouver D", {nvd}},
        {"community in single quotes", {"vellarin-lookup", "--community", "=", "'n. v"}, "n. v", {nvc, nvd}},
        {"value of a group of short options", {"vellarin-lookup", "-nc", "Bu"}, "Bu", {"BU", "Burnaby"}},
        {"file name",
         {"vellarin-lookup", "--file", BatchFiles() + "q"},
         BatchFiles() + "q",
         {BatchFiles() + "queries.txt"}},
        {"folder after '='",
         {"vellarin-lookup", "--file", "=", BatchFiles() + "f"},
         BatchFiles() + "f",
         {BatchFiles() + "folder"}},
        {"street name", {"vellarin-lookup", "HIGH"}, "HIGH", {}},
        {"after --", {"vellarin-lookup", "--", "-"}, "-", {}},
        {"no such value", {"vellarin-lookup", "-t", "XYZ"}, "XYZ", {}},
    };
    for (const BashCase& c : cases)
        EXPECT_EQ(BashOffers(kBashScript, c.words, c.text).words, c.expected) << c.what;
}

TEST(BashCompletion, QuotesForTheShellOrTheOpenQuote)
{
    // Outside quotes the blanks are escaped; inside them the name goes as it is.
    EXPECT_EQ(BashOffers(kBashScript, {"vellarin-lookup", "-c", "N.\\ Vancouver\\ D"}, "N.\\ Vancouver\\ D").replies,
              Words{"N.\\ Vancouver\\ Dist."});
    EXPECT_EQ(BashOffers(kBashScript, {"vellarin-lookup", "-c", "\"N. Vancouver D"}, "N. Vancouver D").replies,
              Words{"N. Vancouver Dist."});
}

// The tool's lists with values that hold every character the shells treat
// specially, for a script of their own.
lookup::CompletionLists AwkwardLists()
{
    lookup::CompletionLists lists = lookup::ToolCompletionLists();
    for (lookup::CompletionOption& o : lists.options) {
        if (o.name == "community")
            o.summary = "a place [with brackets]: and a colon";
    }
    for (lookup::CompletionValues& values : lists.values) {
        if (values.list == lookup::ValueList::communities)
            values.choices = {
                {"O'Brien Bay", "OB"}, {"Say \"Hi\" $HOME `id` \\ now", "it's: odd"}, {"Caf\xC3\xA9", ""}};
    }
    return lists;
}

TEST(BashCompletion, QuotesEveryShellCharacter)
{
    const lookup::CompletionLists lists = AwkwardLists();
    ASSERT_EQ(WhatAScriptCannotCarry(lists), "");
    const std::string script = WriteScript(lookup::Shell::bash, lists, "awkward.bash");
    const std::string odd = "Say \"Hi\" $HOME `id` \\ now";
    const struct {
        std::string word;
        std::string text;
        Words expected;
    } cases[] = {
        {"O", "O", {"O'Brien Bay"}},
        {"'O", "O", {"O'Brien Bay"}},
        {"\"O", "O", {"O'Brien Bay"}},
        {"S", "S", {odd}},
        {"\"S", "S", {odd}},
        {"'S", "S", {odd}},
        {"Say\\ \\\"", "Say\\ \\\"", {odd}},
        {"caf", "caf", {"Caf\xC3\xA9"}},
        {"", "", {"O'Brien Bay", odd, "Caf\xC3\xA9"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BashOffers(script, {"vellarin-lookup", "-c", c.word}, c.text).words, c.expected) << c.word;
}

// shellcheck, all its checks on, finds nothing in the script the build
// wrote, nor in one made from awkward values (whose "$HOME" in single
// quotes, SC2016, is meant to stay as it is).
TEST(BashCompletion, PassesShellcheck)
{
    const struct {
        std::string script;
        std::string exclude;
    } cases[] = {
        {kBashScript, "--exclude="},
        {WriteScript(lookup::Shell::bash, AwkwardLists(), "shellcheck-awkward.bash"), "--exclude=SC2016"},
    };
    for (const auto& c : cases) {
        const Ran checked = RunCommand({kShellcheck, "--shell=bash", "--severity=style", c.exclude, c.script});
        EXPECT_EQ(checked.exit_status, 0) << c.script << ":\n" << checked.out;
    }
}

// ---- bash: Tab pressed in an interactive bash on a terminal ---------------

// Starts `bash -i` on a pseudo-terminal with the script loaded, types
// `keys` (Tab among them), then puts printf '[%s]\n' before the line and
// runs it; the words of the completed line, one per [...] line.
std::string TypeAtTerminal(const std::string& keys)
{
    const std::string rc = WriteTemporary("completion.bashrc", "source '" + kBashScript +
                                                                   "'\n"
                                                                   "bind 'set enable-bracketed-paste off'\n"
                                                                   "PS1='READY$ '\nPS2='MORE> '\n");
    std::vector<std::string> strings{kBash, "--noprofile", "--rcfile", rc, "-i"};
    std::vector<char*> argv;
    for (std::string& s : strings)
        argv.push_back(&s[0]);
    argv.push_back(nullptr);
    const std::string path = program_run::PathEntry();
    const std::string home = "HOME=" + ScratchDir();
    std::vector<std::string> env_strings{
        path, home, "TERM=dumb", "INPUTRC=/dev/null", "HISTFILE=/dev/null", "LC_ALL=C.UTF-8"};
    std::vector<char*> envp;
    for (std::string& s : env_strings)
        envp.push_back(&s[0]);
    envp.push_back(nullptr);

    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid < 0) {
        ADD_FAILURE() << "forkpty: " << std::strerror(errno);
        return "";
    }
    if (pid == 0) {
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }

    // Reads until `marker` has come, bash asks for more of an unclosed
    // line, or half a minute passed.
    std::string seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    auto wait_for = [&](const std::string& marker) {
        for (;;) {
            if (seen.find(marker) != std::string::npos)
                return true;
            if (seen.find("MORE> ") != std::string::npos)
                return false;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd fd{terminal, POLLIN, 0};
            if (poll(&fd, 1, static_cast<int>(left.count())) <= 0)
                continue;
            char buffer[4096];
            const ssize_t n = read(terminal, buffer, sizeof buffer);
            if (n <= 0)
                return false;
            seen.append(buffer, static_cast<std::size_t>(n));
        }
    };

    std::string words;
    if (!wait_for("READY$ ")) {
        ADD_FAILURE() << "no prompt from bash: " << seen;
    } else {
        // Ctrl-A to the start of the line, Ctrl-E back to its end.
        const std::string typed = keys + "\x01printf '[%s]\\n' \x05\n";
        if (write(terminal, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size()))
            ADD_FAILURE() << "cannot type into the terminal";
        // The prompt again on a line of its own (a redrawn line starts
        // with a carriage return only).
        else if (!wait_for("\nREADY$ "))
            ADD_FAILURE() << "the line did not run (an unclosed quote?): " << seen;
        for (const std::string& line : Lines(seen.substr(seen.find("READY$ ") + 7))) {
            std::string text = line;
            if (!text.empty() && text.back() == '\r')
                text.pop_back();
            if (text.size() >= 2 && text.front() == '[' && text.back() == ']')
                words += text + "\n";
        }
    }
    kill(pid, SIGKILL);
    close(terminal);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return words;
}

TEST(BashCompletion, TabCompletesTheLineAtATerminal)
{
    const struct {
        const char* keys;
        const char* words;
    } cases[] = {
        {"vellarin-lookup -c n.\\ vancouver\\ d\t", "[vellarin-lookup]\n[-c]\n[N. Vancouver Dist.]\n"},
        {"vellarin-lookup -c N.\\ V\tC\t", "[vellarin-lookup]\n[-c]\n[N. Vancouver City]\n"},
        {"vellarin-lookup -c \"harrison h\t", "[vellarin-lookup]\n[-c]\n[Harrison Hot Springs]\n"},
        {"vellarin-lookup --community='N. Vancouver D\t", "[vellarin-lookup]\n[--community=N. Vancouver Dist.]\n"},
        {"vellarin-lookup --type=stre\t", "[vellarin-lookup]\n[--type=STREET]\n"},
        {"vellarin-lookup --form\tjs\t", "[vellarin-lookup]\n[--format]\n[json]\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TypeAtTerminal(c.keys), c.words) << c.keys;
    // A file name, its blank escaped by readline, and a folder marked with '/'.
    const std::string dir = BatchFiles();
    EXPECT_EQ(TypeAtTerminal("vellarin-lookup --file " + dir + "more\t"),
              "[vellarin-lookup]\n[--file]\n[" + dir + "more queries.txt]\n");
    EXPECT_EQ(TypeAtTerminal("vellarin-lookup --file=" + dir + "fo\tq\t"),
              "[vellarin-lookup]\n[--file=" + dir + "folder/q]\n");
}

// ---- zsh and fish ------------------------------------------------------------

TEST(ZshCompletion, ParsesAndHoldsTheValuesAsTheyAre)
{
    for (const std::string& script : {kZshScript, WriteScript(lookup::Shell::zsh, AwkwardLists(), "_awkward")}) {
        const Ran parsed = RunCommand({kZsh, "-n", script});
        EXPECT_EQ(parsed.exit_status, 0) << script << ": " << parsed.out;
    }
    // Loaded as zsh loads it, with _arguments settling on the community's
    // value and _describe printing what it was given.
    const std::string dir = ScratchDir() + "zsh-functions";
    std::filesystem::create_directory(dir);
    std::filesystem::copy_file(kZshScript, dir + "/_vellarin-lookup");
    const Ran ran = RunCommand({kZsh, "-f", "-c",
                                "fpath=(\"$1\" $fpath); autoload -Uz _vellarin-lookup\n"
                                "_arguments() { state=communities; return 0 }\n"
                                "_describe() { print -rl -- \"${(@P)4}\" }\n"
                                "_vellarin-lookup",
                                "zsh", dir});
    EXPECT_EQ(ran.exit_status, 0) << ran.out;
    const std::vector<std::string> lines = Lines(ran.out);
    for (const char* expected : {"NVD:N. Vancouver Dist.", "N. Vancouver Dist.:NVD", "Burnaby:BU"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected << " in:\n" << ran.out;
}

TEST(FishCompletion, ParsesAndCompletesTheLine)
{
    const std::string awkward = WriteScript(lookup::Shell::fish, AwkwardLists(), "awkward.fish");
    for (const std::string& script : {kFishScript, awkward}) {
        const Ran parsed = RunCommand({kFish, "--no-execute", script});
        EXPECT_EQ(parsed.exit_status, 0) << script << ": " << parsed.out;
    }
    const struct {
        std::string script;
        std::string line;
        Words expected;  // candidates, each with its note after a tab
    } cases[] = {
        {kFishScript, "vellarin-lookup -c N.", {"N. Vancouver City\tNVC", "N. Vancouver Dist.\tNVD"}},
        {kFishScript, "vellarin-lookup --type ST", {"ST\tSTREET", "STREET\tonly streets of this type"}},
        {kFishScript,
         "vellarin-lookup --list",
         {"--list-types\tlist the street types with their variants",
          "--list-communities\tlist the communities with their codes"}},
        {awkward, "vellarin-lookup -c O", {"O'Brien Bay\tOB"}},
        {awkward, "vellarin-lookup -c S", {"Say \"Hi\" $HOME `id` \\ now\tit's: odd"}},
        {kFishScript, "vellarin-lookup --file " + BatchFiles() + "q", {BatchFiles() + "queries.txt"}},
        {kFishScript,
         "vellarin-lookup --file " + BatchFiles(),
         {BatchFiles() + "queries.txt", BatchFiles() + "more queries.txt", BatchFiles() + "folder/"}},
    };
    for (const auto& c : cases) {
        const Ran ran =
            RunCommand({kFish, "--no-config", "-c", "source $argv[1]; complete -C $argv[2]", c.script, c.line});
        EXPECT_EQ(ran.exit_status, 0) << ran.out;
        const std::vector<std::string> lines = Lines(ran.out);
        EXPECT_EQ(Words(lines.begin(), lines.end()), c.expected) << c.line;
    }
}

// ---- PowerShell ----------------------------------------------------------------

// PowerShell's single quotes: the ASCII one and U+2018 to U+201B.
std::size_t PowerShellQuoteAt(const std::string& text, std::size_t at)
{
    if (at < text.size() && text[at] == '\'')
        return 1;
    if (at + 2 < text.size() && static_cast<unsigned char>(text[at]) == 0xE2 &&
        static_cast<unsigned char>(text[at + 1]) == 0x80 && static_cast<unsigned char>(text[at + 2]) >= 0x98 &&
        static_cast<unsigned char>(text[at + 2]) <= 0x9B)
        return 3;
    return 0;
}

// The value of the single-quoted string that starts at `at` in `line`, read
// as PowerShell's tokenizer reads it: any single quote ends it, unless
// another follows, which stands for itself. `at` moves past it.
bool ReadPowerShellString(const std::string& line, std::size_t& at, std::string& value)
{
    std::size_t quote = PowerShellQuoteAt(line, at);
    if (quote == 0)
        return false;
    at += quote;
    value.clear();
    while (at < line.size()) {
        quote = PowerShellQuoteAt(line, at);
        if (quote == 0) {
            value += line[at++];
            continue;
        }
        const std::size_t next = PowerShellQuoteAt(line, at + quote);
        if (next == 0) {
            at += quote;
            return true;
        }
        value.append(line, at + quote, next);
        at += quote + next;
    }
    return false;
}

// The fields of each [pscustomobject]@{ Name = '...'; ... } of the lines
// from the one that opens `section` (as "section = @(" or "$section = @(")
// to the ")" that closes it, each object's values in the order written.
std::vector<std::vector<std::string>> PowerShellObjects(const std::string& script, const std::string& section)
{
    std::vector<std::vector<std::string>> objects;
    bool inside = false;
    for (const std::string& line : Lines(script)) {
        const std::size_t text = line.find_first_not_of(' ');
        if (!inside) {
            inside = text != std::string::npos && (line.compare(text, std::string::npos, section + " = @(") == 0 ||
                                                   line.compare(text, std::string::npos, "$" + section + " = @(") == 0);
            continue;
        }
        if (text != std::string::npos && line.compare(text, std::string::npos, ")") == 0)
            return objects;
        const std::string start = "[pscustomobject]@{ ";
        EXPECT_EQ(line.compare(text, start.size(), start), 0) << "not an object: " << line;
        std::vector<std::string> fields;
        std::size_t at = text + start.size();
        std::string value;
        // Name = 'value'; Name = 'value' }
        while (at < line.size()) {
            const std::size_t equals = line.find(" = ", at);
            if (equals == std::string::npos)
                break;
            at = equals + 3;
            if (!ReadPowerShellString(line, at, value)) {
                ADD_FAILURE() << "an unclosed string: " << line;
                break;
            }
            fields.push_back(value);
            if (line.compare(at, 2, "; ") == 0) {
                at += 2;
            } else {
                EXPECT_EQ(line.substr(at), " }") << line;
                break;
            }
        }
        objects.push_back(fields);
    }
    ADD_FAILURE() << "no section " << section << " in the script";
    return objects;
}

// Each option an object of its long and short form, its list and its
// summary; each list's values objects of the value and its note: the values
// as written, whatever quotes they hold. The script starts with the byte
// order mark that Windows PowerShell 5.1 needs to read it as UTF-8.
TEST(PowerShellCompletion, HoldsEveryOptionAndValueAsWritten)
{
    lookup::CompletionLists awkward = AwkwardLists();
    for (lookup::CompletionValues& values : awkward.values) {
        if (values.list == lookup::ValueList::communities)
            values.choices.push_back({"Rock\xE2\x80\x99s \xE2\x80\x98Point\xE2\x80\x9B", "it\xE2\x80\x99s ''odd''"});
    }
    const struct {
        std::string script;
        lookup::CompletionLists lists;
    } cases[] = {
        {kPowerShellScript, lookup::ToolCompletionLists()},
        {WriteScript(lookup::Shell::powershell, awkward, "awkward.ps1"), awkward},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const std::string script = ReadFile(c.script);
        EXPECT_EQ(script.rfind("\xEF\xBB\xBF# PowerShell completion for vellarin-lookup", 0), 0u);

        std::vector<std::vector<std::string>> expected_options;
        for (const lookup::CompletionOption& o : c.lists.options) {
            const lookup::CompletionValues* values = lookup::ValuesOf(c.lists, o.values);
            expected_options.push_back({"--" + o.name, o.letter != '\0' ? std::string("-") + o.letter : "",
                                        values != nullptr ? values->id : "", o.summary});
        }
        EXPECT_EQ(PowerShellObjects(script, "options"), expected_options);

        for (const lookup::CompletionValues& values : c.lists.values) {
            if (values.file_names)
                continue;  // PowerShell's own
            std::vector<std::vector<std::string>> expected_values;
            for (const lookup::CompletionChoice& choice : values.choices)
                expected_values.push_back({choice.word, choice.note});
            EXPECT_EQ(PowerShellObjects(script, values.id), expected_values) << values.id;
        }
    }
}

// ---- The lists ---------------------------------------------------------------

// The tool's lists are constants: what a script cannot carry is caught here,
// not when the scripts are built.
TEST(CompletionLists, TheToolsListsFitEveryScript)
{
    EXPECT_EQ(WhatAScriptCannotCarry(lookup::ToolCompletionLists()), "");
    // Table text reaches the scripts whole only if every byte is a character.
    const auto expect_defined = [](const char* table_text) {
        for (const char* p = table_text; *p != '\0'; ++p)
            EXPECT_TRUE(cp1252::IsDefined(static_cast<unsigned char>(*p))) << "a byte of " << table_text;
    };
    for (const StreetTypeEntry* type = street_types; type->name != nullptr; ++type) {
        expect_defined(type->name);
        for (const char* variant : type->variants)
            expect_defined(variant);
    }
    for (const CommunityEntry* entry = communities; entry->name != nullptr; ++entry) {
        expect_defined(entry->code);
        expect_defined(entry->name);
    }
}

TEST(CompletionLists, ComeFromTheToolsTables)
{
    const lookup::CompletionLists lists = lookup::ToolCompletionLists();
    const auto words_of = [&](lookup::ValueList list) {
        Words words;
        const lookup::CompletionValues* values = lookup::ValuesOf(lists, list);
        if (values == nullptr) {
            ADD_FAILURE() << "a list is missing";
            return words;
        }
        for (const lookup::CompletionChoice& choice : values->choices)
            EXPECT_TRUE(words.insert(choice.word).second) << choice.word << " offered twice";
        return words;
    };

    // The expected words are read from the tables here by a plain loop of
    // the test's own, on purpose: a call of the code that makes the lists
    // (TypeWordsOf, say) would compare that code with itself.
    // A type's words are its name, then its variants up to the first empty one.
    Words type_words;
    for (const StreetTypeEntry* type = street_types; type->name != nullptr; ++type) {
        type_words.insert(type->name);
        for (const char* variant : type->variants) {
            if (variant[0] == '\0')
                break;
            type_words.insert(variant);
        }
    }
    EXPECT_EQ(words_of(lookup::ValueList::street_types), type_words);
    // LN is read as LANE, the first type that lists it, as the tool reads it.
    for (const lookup::CompletionChoice& choice : lookup::ValuesOf(lists, lookup::ValueList::street_types)->choices) {
        if (choice.word == "LN") {
            EXPECT_EQ(choice.note, "LANE");
        }
    }

    Words community_words;
    for (const CommunityEntry* entry = communities; entry->name != nullptr; ++entry)
        community_words.insert({entry->code, entry->name});
    EXPECT_EQ(words_of(lookup::ValueList::communities), community_words);

    Words format_words;
    for (const lookup::FormatName* format = lookup::kFormatNames; format->name != nullptr; ++format)
        format_words.insert(format->name);
    EXPECT_EQ(words_of(lookup::ValueList::formats), format_words);
    EXPECT_EQ(words_of(lookup::ValueList::directions), (Words{"N", "S", "E", "W"}));
    // --file's value is a file name, which each shell finds itself.
    const lookup::CompletionValues* files = lookup::ValuesOf(lists, lookup::ValueList::files);
    ASSERT_NE(files, nullptr);
    EXPECT_TRUE(files->file_names);
}

// The check above must be able to fail.
TEST(CompletionLists, RefuseWhatAScriptCannotCarry)
{
    using Lists = lookup::CompletionLists;
    using Change = void (*)(Lists&);
    const struct {
        const char* what;
        Change change;
    } cases[] = {
        {"no options", [](Lists& l) { l.options.clear(); }},
        {"blank in a name", [](Lists& l) { l.options[0].name = "com munity"; }},
        {"capital in a name", [](Lists& l) { l.options[0].name = "Community"; }},
        {"name twice", [](Lists& l) { l.options[1].name = l.options[0].name; }},
        {"letter twice", [](Lists& l) { l.options[1].letter = l.options[0].letter; }},
        {"digit as a letter", [](Lists& l) { l.options[0].letter = '1'; }},
        {"empty summary", [](Lists& l) { l.options[0].summary.clear(); }},
        {"tab in a summary", [](Lists& l) { l.options[0].summary = "a\tb"; }},
        {"values no list holds", [](Lists& l) { l.values.erase(l.values.begin()); }},
        {"colon in a label", [](Lists& l) { l.values[0].label = "a:b"; }},
        {"no label", [](Lists& l) { l.values[0].label.clear(); }},
        {"capital in a list's id", [](Lists& l) { l.values[0].id = "Types"; }},
        {"list without values", [](Lists& l) { l.values[0].choices.clear(); }},
        {"empty value",
         [](Lists& l) {
             l.values[0].choices.push_back({"", ""});
         }},
        {"value like an option",
         [](Lists& l) {
             l.values[0].choices.push_back({"-x", ""});
         }},
        {"line feed in a value",
         [](Lists& l) {
             l.values[0].choices.push_back({"a\nb", ""});
         }},
        {"tab in a note",
         [](Lists& l) {
             l.values[0].choices.push_back({"ab", "a\tb"});
         }},
        {"value twice", [](Lists& l) { l.values[0].choices.push_back(l.values[0].choices[0]); }},
        {"values in a list of file names",
         [](Lists& l) {
             for (lookup::CompletionValues& values : l.values) {
                 if (values.file_names)
                     values.choices.push_back({"queries.txt", ""});
             }
         }},
    };
    for (const auto& c : cases) {
        Lists lists = AwkwardLists();
        c.change(lists);
        EXPECT_NE(WhatAScriptCannotCarry(lists), "") << c.what;
    }
}

}  // namespace
