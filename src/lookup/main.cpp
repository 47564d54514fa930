// vellarin-lookup: the window's street look-up from a terminal or a script.
// Same index, same matching core; no toolkit, no display.
#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "line_writer.h"
#include "lookup_args.h"
#include "lookup_formats.h"
#include "lookup_options.h"
#include "lookup_search.h"
#include "lookup_text.h"
#include "no_match.h"
#include "street_data.h"
#include "street_rules.h"
#include "street_search.h"
#include "terminal.h"

namespace {

constexpr const char* kProgram = "vellarin-lookup";
constexpr int kNothingMatched = 1;
constexpr int kUsageError = 2;

// --help: this, the option list made from kLookupOptions, then kHelpEnd.
constexpr const char* kHelpStart =
    "Usage: vellarin-lookup [OPTION]... [STREET]...\n"
    "Look up streets in the Greater Vancouver street atlas index: every street\n"
    "whose name starts with STREET (case ignored; \"THE HIGH ST.\" is also found\n"
    "by HIGH), with its atlas page, grid reference and community, in index order.\n"
    "Several words are joined by one blank; without STREET every street matches.\n"
    "\n";
constexpr const char* kHelpEnd =
    "\n"
    "An empty TYPE, direction or community means any.\n"
    "When none matched and standard error is a terminal, it says so there, with\n"
    "the filters that hid the street name and the nearest street names.\n"
    "Exit status: 0 if a street matched, 1 if none did, 2 on a usage or write error.\n";

// Everything goes to standard output through here, in large writes. The
// first write that fails is kept and everything after it dropped, so that
// the output ends at the failure; Finish says what it was.
class StdoutWriter {
public:
    // At least n bytes to write into at the end of what is pending; Commit
    // says how far they were written.
    char* Room(std::size_t n)
    {
        if (size_ - used_ < n) {
            Flush();
            if (size_ < n)
                Grow(std::max(n, 2 * kChunk));
        }
        return storage_.get() + used_;
    }
    void Commit(const char* end) { used_ = static_cast<std::size_t>(end - storage_.get()); }

    void Append(std::string_view text)
    {
        if (text.empty())
            return;
        char* at = Room(text.size());
        std::memcpy(at, text.data(), text.size());
        Commit(at + text.size());
    }

    void FlushIfLarge()
    {
        if (used_ >= kChunk)
            Flush();
    }

    // What the bytes appended from now on are, for a console (terminal.h).
    void SetText(lookup::OutputText text)
    {
        Flush();
        text_ = text;
    }

    // Writes what is left and closes standard output: nothing when all of it
    // was written, or the error of the first write (or of the close) that
    // failed.
    [[nodiscard]] std::error_code Finish()
    {
        Flush();
        // A file system may report a failed write only now.
        if (!error_ && wrote_)
            error_ = lookup::CloseStdout();
        return error_;
    }

private:
    // Well under a pipe's usual 64 KiB, so that a write seldom waits: the
    // reader takes one chunk while the next is made. The buffer is then a
    // few pages, each of which costs a fault the first time it is written.
    static constexpr std::size_t kChunk = 16 * 1024;

    // Left uninitialised: a large block comes from the system untouched, and
    // only the pages written ever cost anything.
    void Grow(std::size_t size)
    {
        std::unique_ptr<char[]> larger(new char[size]);
        if (used_ != 0)  // the first buffer has nothing to keep, nor a pointer to keep it from
            std::memcpy(larger.get(), storage_.get(), used_);
        storage_ = std::move(larger);
        size_ = size;
    }

    void Flush()
    {
        if (used_ != 0 && !error_) {
            error_ = lookup::WriteStdout(std::string_view(storage_.get(), used_), text_);
            wrote_ = true;
        }
        used_ = 0;
    }

    // The pending bytes are the first used_ of size_.
    std::unique_ptr<char[]> storage_;
    std::size_t size_ = 0;
    std::size_t used_ = 0;
    lookup::OutputText text_ = lookup::OutputText::terminal;
    std::error_code error_;
    bool wrote_ = false;
};

lookup::OutputFormat ChosenFormat(lookup::OutputFormat asked)
{
    if (asked != lookup::OutputFormat::automatic)
        return asked;
    return lookup::StdoutIsTerminal() ? lookup::OutputFormat::table : lookup::OutputFormat::tsv;
}

// Counts the matches, or writes them as they are found (the table, which
// needs every row for its widths, after the scan). The exit status: 0 when
// something matched, 1 when nothing did.
int PrintMatches(const lookup::LookupRequest& request, const std::string& charset, StdoutWriter& out)
{
    const char* query = request.query.c_str();
    const lookup::OutputFormat format = ChosenFormat(request.format);
    const lookup::Header header = request.no_header ? lookup::Header::left_out : lookup::Header::shown;
    if (request.count_only) {
        std::size_t count = 0;
        lookup::ForEachRequestedMatch(request, query, [&count](const StreetRecord&) { ++count; });
        out.Append(std::to_string(count) + '\n');
        return count == 0 ? 1 : 0;
    }
    const lookup::Columns& columns = lookup::ResultColumns();
    if (format == lookup::OutputFormat::table) {
        std::vector<lookup::Row> rows;
        lookup::ForEachRequestedMatch(request, query,
                                      [&rows](const StreetRecord& record) { rows.push_back({&record}); });
        out.Append(lookup::FormatTable(columns, rows, lookup::IndexTextDecoder(charset), header));
        return rows.empty() ? 1 : 0;
    }

    bool matched = false;
    if (format == lookup::OutputFormat::tsv) {
        // The whole index may come through here: each line is written in
        // place, in a loop of its own that the compiler can see whole.
        if (header == lookup::Header::shown)
            out.Append(lookup::TsvHeader(columns));
        lookup::TsvLines tsv(columns);
        lookup::ForEachRequestedMatch(request, query, [&](const StreetRecord& record) {
            matched = true;
            const std::size_t room = tsv.Measure({&record});
            out.Commit(tsv.Write(out.Room(room)));
            out.FlushIfLarge();
        });
        return matched ? 0 : 1;
    }
    const lookup::IndexTextDecoder utf8("UTF-8");
    if (format == lookup::OutputFormat::lines)
        out.SetText(lookup::OutputText::index);
    const lookup::JsonLines json(columns);
    std::string line;
    lookup::ForEachRequestedMatch(request, query, [&](const StreetRecord& record) {
        matched = true;
        line.clear();
        if (format == lookup::OutputFormat::json) {
            json.Append(line, {&record}, utf8);
        } else {
            AppendResultLine(line, record.name, record.page, record.community);
            // The window's own bytes, line end included.
            if constexpr (kResultLineEnd != "\n")
                line.replace(line.size() - 1, 1, kResultLineEnd);
        }
        out.Append(line);
        out.FlushIfLarge();
    });
    return matched ? 0 : 1;
}

// What is asked for instead of a search: the help, the version or the lists.
int PrintInformation(const lookup::LookupRequest& request, const std::string& charset, StdoutWriter& out)
{
    const lookup::IndexTextDecoder decoder(charset);
    if (request.help) {
        out.Append(kHelpStart);
        out.Append(lookup::HelpOptionList());
        out.Append(kHelpEnd);
    } else if (request.version) {
        out.Append(std::string(kProgram) + " (Vellarin) " VELLARIN_VERSION "\n");
    } else {
        if (request.list_types)
            out.Append(lookup::FormatTypeList(decoder));
        if (request.list_communities)
            out.Append(lookup::FormatCommunityList(decoder));
    }
    return 0;
}

// The status the output earned, unless writing it failed. A reader that
// went away ends the program quietly; any other failure gets one message
// and status 2.
int ExitStatus(int status, std::error_code write_error)
{
    if (!write_error || write_error == std::errc::broken_pipe)
        return status;
    lookup::WriteStderr(std::string(kProgram) + ": cannot write to standard output: " + write_error.message() + "\n");
    return kUsageError;
}

// A search that found nothing: why, and the nearest names unless they were
// turned off, where a person reads them. Standard error is where they go,
// so it is the terminal that counts; standard output stays as a script
// expects it whatever they are.
void SayWhyNothingMatched(const lookup::LookupRequest& request, const std::string& charset)
{
    if (!lookup::StderrIsTerminal())
        return;
    NoMatch why = ExplainNoMatch(streets, request);
    if (request.no_suggest)
        why.nearest.clear();
    const NoMatchWords words = WordNoMatch(request, why);
    lookup::WriteStderr(std::string(kProgram) + ": " + lookup::FormatNoMatch(words, lookup::IndexTextDecoder(charset)));
}

// The command line as the platform gives it (terminal.h), parsed.
lookup::ParsedArguments ParseCommandLine(int argc, char* argv[], const std::string& charset)
{
    std::vector<std::string> arguments = lookup::CommandLineArguments(argc, argv);
    std::vector<char*> pointers;
    pointers.reserve(arguments.size() + 1);
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    return lookup::ParseArguments(static_cast<int>(arguments.size()), pointers.data(), charset);
}

}  // namespace

int main(int argc, char* argv[])
{
    std::setlocale(LC_ALL, "");
    const std::string charset = lookup::TerminalCharset();

    const lookup::ParsedArguments parsed = ParseCommandLine(argc, argv, charset);
    if (!parsed.error.empty()) {
        lookup::WriteStderr(std::string(kProgram) + ": " + parsed.error + "\n");
        return kUsageError;
    }
    const lookup::LookupRequest& request = parsed.request;
    StdoutWriter out;
    const int status =
        request.AsksForASearch() ? PrintMatches(request, charset, out) : PrintInformation(request, charset, out);
    const int exit_status = ExitStatus(status, out.Finish());
    // After the output, so that on a terminal it comes below it.
    if (exit_status == kNothingMatched && request.AsksForASearch())
        SayWhyNothingMatched(request, charset);
    return exit_status;
}
