// vellarin-lookup: the window's street look-up from a terminal or a script.
// Same index, same matching core; no toolkit, no display.
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "lookup_args.h"
#include "lookup_output.h"
#include "lookup_text.h"
#include "street_data.h"
#include "street_rules.h"
#include "street_search.h"

namespace {

constexpr const char* kProgram = "vellarin-lookup";
constexpr int kUsageError = 2;

constexpr const char* kHelp =
    "Usage: vellarin-lookup [OPTION]... [STREET]...\n"
    "Look up streets in the Greater Vancouver street atlas index: every street\n"
    "whose name starts with STREET (case ignored; \"THE HIGH ST.\" is also found\n"
    "by HIGH), with its atlas page, grid reference and community, in index order.\n"
    "Several words are joined by one blank; without STREET every street matches.\n"
    "\n"
    "  -t, --type TYPE          only streets of this type, by name or variant,\n"
    "                           case ignored (STREET, st, AVE); LN means LANE\n"
    "  -d, --direction N|S|E|W  only streets with this direction (case ignored)\n"
    "  -c, --community C        only streets in this community, by code (BU) or\n"
    "                           name (Burnaby), case ignored\n"
    "  -f, --format FORMAT      table (default on a terminal), tsv (default\n"
    "                           otherwise), json (JSON Lines) or lines (the\n"
    "                           window's output lines, Windows-1252)\n"
    "  -n, --count              print only the number of matching streets\n"
    "      --list-types         list the street types with their variants\n"
    "      --list-communities   list the communities with their codes\n"
    "  -h, --help               show this help and exit\n"
    "      --version            show the version and exit\n"
    "\n"
    "An empty TYPE, direction or community means any.\n"
    "Exit status: 0 if a street matched, 1 if none did, 2 on a usage or write error.\n";

// Everything goes to standard output through here, in large writes. A
// reader that went away ends the program quietly; any other failed write
// ends it with one message and status 2.
class Output {
public:
    explicit Output(int status_when_done) : status_(status_when_done) {}

    void SetStatus(int status_when_done) { status_ = status_when_done; }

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

    // Writes what is left and ends the program.
    [[noreturn]] void Finish()
    {
        Flush();
        // A file system may report a failed write only now.
        if (wrote_ && close(STDOUT_FILENO) != 0 && errno != EINTR)
            Fail(errno);
        std::exit(status_);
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
        const char* next = storage_.get();
        std::size_t left = used_;
        while (left > 0) {
            const ssize_t written = write(STDOUT_FILENO, next, left);
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                Fail(errno);
            }
            wrote_ = true;
            next += written;
            left -= static_cast<std::size_t>(written);
        }
        used_ = 0;
    }

    [[noreturn]] void Fail(int error) const
    {
        if (error == EPIPE)
            std::exit(status_);
        std::fprintf(stderr, "%s: cannot write to standard output: %s\n", kProgram, std::strerror(error));
        std::exit(kUsageError);
    }

    // The pending bytes are the first used_ of size_.
    std::unique_ptr<char[]> storage_;
    std::size_t size_ = 0;
    std::size_t used_ = 0;
    int status_;
    bool wrote_ = false;
};

lookup::OutputFormat ChosenFormat(lookup::OutputFormat asked)
{
    if (asked != lookup::OutputFormat::automatic)
        return asked;
    return isatty(STDOUT_FILENO) != 0 ? lookup::OutputFormat::table : lookup::OutputFormat::tsv;
}

// Counts the matches, or writes them as they are found (the table, which
// needs every row for its widths, after the scan).
[[noreturn]] void PrintMatches(const lookup::LookupRequest& request, const std::string& charset)
{
    const SearchCriteria criteria{request.query.c_str(), request.type_index, request.direction.c_str(),
                                  request.community.c_str()};
    const lookup::OutputFormat format = ChosenFormat(request.format);
    if (request.count_only || format == lookup::OutputFormat::table) {
        std::vector<const StreetRecord*> matches;
        std::size_t count = 0;
        ForEachMatch(streets, criteria, [&](const StreetRecord& record) {
            if (request.count_only)
                ++count;
            else
                matches.push_back(&record);
        });
        if (request.count_only) {
            Output output(count == 0 ? 1 : 0);
            output.Append(std::to_string(count) + '\n');
            output.Finish();
        }
        Output output(matches.empty() ? 1 : 0);
        output.Append(lookup::FormatTable(matches, lookup::IndexTextDecoder(charset)));
        output.Finish();
    }

    Output output(1);
    if (format == lookup::OutputFormat::tsv) {
        // The whole index may come through here: each line is written in
        // place, in a loop of its own that the compiler can see whole.
        output.Append(lookup::kTsvHeader);
        ForEachMatch(streets, criteria, [&](const StreetRecord& record) {
            output.SetStatus(0);
            const lookup::TsvLine tsv = lookup::TsvLineOf(record);
            output.Commit(lookup::WriteTsvLine(output.Room(tsv.Room()), tsv));
            output.FlushIfLarge();
        });
        output.Finish();
    }
    const lookup::IndexTextDecoder utf8("UTF-8");
    std::string line;
    ForEachMatch(streets, criteria, [&](const StreetRecord& record) {
        output.SetStatus(0);
        line.clear();
        if (format == lookup::OutputFormat::json)
            lookup::AppendJsonRecord(line, record, utf8);
        else
            AppendResultLine(line, record.name, record.page, record.community);
        output.Append(line);
        output.FlushIfLarge();
    });
    output.Finish();
}

}  // namespace

int main(int argc, char* argv[])
{
    std::setlocale(LC_ALL, "");
    const std::string charset = lookup::TerminalCharset();

    const lookup::ParsedArguments parsed = lookup::ParseArguments(argc, argv, charset);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s: %s\n", kProgram, parsed.error.c_str());
        return kUsageError;
    }
    const lookup::LookupRequest& request = parsed.request;
    if (!request.help && !request.version && !request.list_types && !request.list_communities)
        PrintMatches(request, charset);

    Output output(0);
    const lookup::IndexTextDecoder decoder(charset);
    if (request.help) {
        output.Append(kHelp);
    } else if (request.version) {
        output.Append(std::string(kProgram) + " (Vellarin) " VELLARIN_VERSION "\n");
    } else {
        if (request.list_types)
            output.Append(lookup::FormatTypeList(decoder));
        if (request.list_communities)
            output.Append(lookup::FormatCommunityList(decoder));
    }
    output.Finish();
}
