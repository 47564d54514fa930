#include "lookup_batch.h"

#include <string_view>
#include <unordered_map>
#include <vector>

#include "lookup_pages.h"
#include "lookup_search.h"
#include "query_lines.h"
#include "terminal.h"

namespace lookup {

namespace {

constexpr const char* kProgram = "vellarin-lookup: ";
constexpr int kMatched = 0;
constexpr int kNothingMatched = 1;
constexpr int kError = 2;

// Where a message about a line of `path` says it is: the path as typed, or
// "(standard input)" for "-".
std::string ShownFileName(const std::string& path) { return path == "-" ? "(standard input)" : path; }

// The reason in the row of an empty line, or one of blanks.
constexpr const char* kEmptyLine = "the line is empty";

// The byte order mark an editor may put before UTF-8 text (Notepad does).
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

class FileLookUp {
public:
    FileLookUp(const LookupRequest& request, const std::string& charset, StdoutWriter& out)
        : request_(request), charset_(charset), out_(out), printer_(request, charset, QueryTag::each_result, out),
          plan_(request, charset, out), decoder_(charset), explain_(StderrIsTerminal()), show_each_(StdoutIsTerminal())
    {
    }

    int Run()
    {
        if (!request_.page_plan)
            printer_.Start();
        for (const std::string& path : request_.query_files) {
            if (out_.Failed())
                break;
            LookUpLinesOf(path);
        }
        if (request_.page_plan && !out_.Failed())
            plan_.Write();
        return failed_ ? kError : matched_ ? kMatched : kNothingMatched;
    }

private:
    void LookUpLinesOf(const std::string& path)
    {
        const std::string shown = ShownFileName(path);
        InputFile file(path);
        if (const std::error_code error = file.OpenError()) {
            Fail("cannot read " + shown + ": " + error.message());
            return;
        }
        QueryLines lines(
            [&file](char* buffer, std::size_t size, std::size_t& got) { return file.Read(buffer, size, got); });
        QueryLine line;
        // A reader that went away takes nothing more: the rest is not looked up.
        while (!out_.Failed() && lines.Next(line))
            LookUp(shown, line);
        if (const std::error_code error = lines.ReadError()) {
            const std::size_t read = lines.LinesRead();
            Fail("cannot read " + shown + (read == 0 ? "" : " after line " + std::to_string(read)) + ": " +
                 error.message());
        }
    }

    void LookUp(const std::string& shown, const QueryLine& line)
    {
        // Made only for a message: most lines need none.
        const auto where = [&] { return shown + ":" + std::to_string(line.number) + ": "; };
        switch (line.problem) {
        case QueryLine::Problem::none: break;
        case QueryLine::Problem::too_long:
            NotRead(where(), std::string(),
                    "the line is longer than " + std::to_string(kLongestQueryLine) +
                        " bytes, far longer than any street name");
            return;
        case QueryLine::Problem::nul:
            NotRead(where(), std::string(),
                    "the line holds a NUL byte, which no text has (is the file UTF-16? save it as " + charset_ + ")");
            return;
        }
        std::string_view text = line.text;
        if (line.number == 1 && text.substr(0, kUtf8Mark.size()) == kUtf8Mark && IsUtf8Charset(charset_))
            text.remove_prefix(kUtf8Mark.size());
        const StreetName name = ReadStreetName(text, charset_, request_.address);
        if (!name.problem.empty()) {
            KeepRow(name.query, name.reason);
            Fail(where() + name.problem);
            return;
        }
        if (name.query.empty()) {
            // Nothing to look up, and nothing wrong: only its row.
            KeepRow(std::string(), kEmptyLine);
            return;
        }
        if (request_.page_plan) {
            AddToThePlan(where(), name.query);
            return;
        }
        if (printer_.Print(name.query, name.foreign_words)) {
            matched_ = true;
        } else if (request_.address && !printer_.LastReading().Read()) {
            const std::string problem = "not an address: " + printer_.LastReading().problem;
            printer_.PrintMiss(name.query, problem);
            Fail(where() + problem);
        } else {
            ReportMiss(where(), name.query, name.foreign_words);
        }
        // A person may be typing the names: each one's answer at once.
        if (show_each_)
            out_.Flush();
    }

    // A line that could not be looked up keeps its row, which says why, and
    // is named on standard error.
    void NotRead(const std::string& where, const std::string& query, const std::string& problem)
    {
        KeepRow(query, problem);
        Fail(where + problem);
    }

    // The row of a line that was not looked up, in the formats that keep one,
    // so that a sheet holds every line of the file.
    void KeepRow(const std::string& query, const std::string& reason)
    {
        if (!request_.page_plan)
            printer_.PrintUnread(query, reason);
    }

    // The plan is written once the whole round is read; a query that no
    // page can hold is named, and so is one that found nothing.
    void AddToThePlan(const std::string& where, const std::string& query)
    {
        const PagePlanPrinter::Found found = plan_.Add(query);
        if (!found.streets)
            ReportMiss(where, query);
        else if (!found.OnAPage())
            Message(where + OnNoPageMessage(query, found, decoder_) + "\n");
        matched_ = matched_ || found.streets;
    }

    // Nothing matched: a row of its own that says why, in the formats that
    // keep one, so that a sheet holds every line; and a message said as the
    // command line's look-up says it, where a person reads it with why and
    // the nearest names; in a script's log, one line.
    void ReportMiss(const std::string& where, const std::string& query, std::size_t foreign_words = 0)
    {
        LookupRequest asked = request_;
        asked.query = query;
        asked.foreign_words = foreign_words;
        const bool row = !request_.page_plan && printer_.KeepsMisses();
        // An address's miss is told by its reading, which needs no search.
        const NoMatch why = !request_.address && (row || explain_) ? Explained(asked) : NoMatch{};
        if (row)
            printer_.PrintMiss(query, NoMatchReason(asked, why));
        Message(where + NoMatchMessage(asked, explain_ ? why : NoMatch{}, explain_, decoder_));
    }

    // Why the query asked found nothing; a name that comes again is
    // explained once (up to a number of names, then afresh).
    const NoMatch& Explained(const LookupRequest& asked)
    {
        constexpr std::size_t kMostKept = 1024;
        const auto kept = explained_.find(asked.query);
        if (kept != explained_.end())
            return kept->second;
        if (explained_.size() == kMostKept)
            explained_.clear();
        return explained_.emplace(asked.query, ExplainLookupNoMatch(asked)).first->second;
    }

    void Fail(const std::string& problem)
    {
        failed_ = true;
        Message(problem + "\n");
    }

    // After the output so far, so that where both reach one screen they come
    // in order.
    void Message(const std::string& text)
    {
        out_.Flush();
        WriteStderr(kProgram + text);
    }

    const LookupRequest& request_;
    const std::string& charset_;
    StdoutWriter& out_;
    MatchPrinter printer_;
    PagePlanPrinter plan_;  // with --pages, in place of printer_
    const IndexTextDecoder decoder_;
    const bool explain_;    // standard error is a terminal
    const bool show_each_;  // standard output is a terminal
    std::unordered_map<std::string, NoMatch> explained_;
    bool matched_ = false;
    bool failed_ = false;
};

}  // namespace

int LookUpFiles(const LookupRequest& request, const std::string& charset, StdoutWriter& out)
{
    return FileLookUp(request, charset, out).Run();
}

}  // namespace lookup
