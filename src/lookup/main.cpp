// vellarin-lookup: the window's street look-up from a terminal or a script.
// Same index, same matching core; no toolkit, no display.
#include <clocale>
#include <string>
#include <system_error>
#include <vector>

#include "lookup_args.h"
#include "lookup_batch.h"
#include "lookup_options.h"
#include "lookup_output.h"
#include "lookup_pages.h"
#include "lookup_search.h"
#include "lookup_text.h"
#include "terminal.h"

namespace {

constexpr const char* kProgram = "vellarin-lookup";
constexpr int kNothingMatched = 1;
constexpr int kUsageError = 2;

// --help: this, the option list made from kLookupOptions, then kHelpEnd.
constexpr const char* kHelpStart =
    "Usage: vellarin-lookup [OPTION]... [STREET]...\n"
    "  or:  vellarin-lookup [OPTION]... --file FILE\n"
    "Look up streets in the Greater Vancouver street atlas index: every street\n"
    "whose name starts with STREET (case ignored; \"THE HIGH ST.\" is also found\n"
    "by HIGH), with its atlas page, grid reference and community, in index order.\n"
    "Several words are joined by one blank; without STREET every street matches.\n"
    "With --file, each line of FILE is a STREET and each result starts with it.\n"
    "\n";
constexpr const char* kHelpEnd =
    "\n"
    "An empty TYPE, direction or community means any.\n"
    "When none matched and standard error is a terminal, it says so there, with\n"
    "the filters that hid the street name and the nearest street names.\n"
    "Exit status: 0 if a street matched, 1 if none did, 2 on a usage or write error\n"
    "or, with --file, after a line or a file that could not be read.\n";

// A look-up of the command line's street name: its matches, or their
// count. The exit status: 0 when something matched, 1 when nothing did.
int PrintMatches(const lookup::LookupRequest& request, const std::string& charset, lookup::StdoutWriter& out)
{
    lookup::MatchPrinter printer(request, charset, lookup::QueryTag::none, out);
    printer.Start();
    return printer.Print(request.query, request.foreign_words) ? 0 : kNothingMatched;
}

// The page that holds the command line's street name, in place of its
// streets; the exit status as for the streets.
int PrintPagePlan(const lookup::LookupRequest& request, const std::string& charset, lookup::StdoutWriter& out)
{
    lookup::PagePlanPrinter plan(request, charset, out);
    const lookup::PagePlanPrinter::Found found = plan.Add(request.query);
    plan.Write();
    if (found.streets && !found.OnAPage()) {
        out.Flush();
        lookup::WriteStderr(std::string(kProgram) + ": " +
                            lookup::OnNoPageMessage(request.query, found, lookup::IndexTextDecoder(charset)) + "\n");
    }
    return found.streets ? 0 : kNothingMatched;
}

// What is asked for instead of a search: the help, the version or the lists.
int PrintInformation(const lookup::LookupRequest& request, const std::string& charset, lookup::StdoutWriter& out)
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
    lookup::WriteStderr(std::string(kProgram) + ": " +
                        lookup::NoMatchMessage(request, true, lookup::IndexTextDecoder(charset)));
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
    lookup::StdoutWriter out;
    int status = 0;
    if (!request.AsksForASearch())
        status = PrintInformation(request, charset, out);
    else if (request.LooksUpFiles())
        status = lookup::LookUpFiles(request, charset, out);
    else if (request.page_plan)
        status = PrintPagePlan(request, charset, out);
    else
        status = PrintMatches(request, charset, out);
    const int exit_status = ExitStatus(status, out.Finish());
    // After the output, so that on a terminal it comes below it. A look-up
    // of files said so for each of its queries.
    if (exit_status == kNothingMatched && request.AsksForASearch() && !request.LooksUpFiles())
        SayWhyNothingMatched(request, charset);
    return exit_status;
}
