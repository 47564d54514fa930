// vellarin-lookup --pages: the pages to take for a round, in place of its
// streets, as the built program prints them in each format, for a file of
// names and for the command line's one.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "program_run.h"

namespace {

using program_run::Ran;
using program_run::StreamTo;

// The program with `args`, standard input read from `input` (a file's
// name), in a UTF-8 locale and nothing else of the caller's locale.
Ran RunLookup(const std::vector<std::string>& args, const std::string& input = "/dev/null")
{
    program_run::ProgramStart start{{VELLARIN_LOOKUP}, {program_run::PathEntry(), "LC_ALL=C.UTF-8"}};
    start.args.insert(start.args.end(), args.begin(), args.end());
    start.in = StreamTo::File(input, O_RDONLY);
    return program_run::RunToEnd(start);
}

// A file of the test's own, removed at its end.
class RoundFile {
public:
    explicit RoundFile(const std::string& text)
    {
        char pattern[] = "/tmp/vellarin-round-XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd < 0) {
            ADD_FAILURE() << "cannot make a temporary file";
            return;
        }
        path_ = pattern;
        EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        close(fd);
    }
    ~RoundFile()
    {
        if (!path_.empty())
            std::remove(path_.c_str());
    }
    RoundFile(const RoundFile&) = delete;
    RoundFile& operator=(const RoundFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A round whose streets share pages, each street's pages beside it, and a
// line that finds nothing, one whose street is on no page the index names,
// and a name given twice. Every page holds two queries or fewer but 57:
// it is taken, then the ties go to the first page in atlas order, the
// Roman-numeral ones first (VI before VII, 50 and never 51, 75 before 76).
const char kRound[] =
    "HIGHBURY\n"        // 57,58,59 (New Westminster) and 92 (Ladner)
    "ABBEYRIDGE ST.\n"  // 57
    "ABBEYHURST ST.\n"  // 58
    "AMHERST LN.\n"     // 59
    "ABBEY DR.\n"       // 75,76
    "ABBEYTON RD.\n"    // 76
    "ARCHIBALD AVE.\n"  // 75
    "CARMAN BY.\n"      // VI,VII
    "ABBOTT ST.\n"      // VII
    "ABBEYMOOR DR.\n"   // VI
    "ZZZZ\n"            // nothing
    "highbury\n"        // as HIGHBURY, but a query of its own
    "HIGHBURY\n"        // the same query again
    "KOERNER\n"         // ?
    "ABERNETHY WY.\n"   // 50,51
    "BOWEN PL.\n";      // 57

// Each page with every query it holds, not only those it was taken for.
const char kRoundPlan[] =
    "VI\tCARMAN BY.; ABBEYMOOR DR.\n"
    "VII\tCARMAN BY.; ABBOTT ST.\n"
    "50\tABERNETHY WY.\n"
    "57\tHIGHBURY; ABBEYRIDGE ST.; highbury; BOWEN PL.\n"
    "58\tHIGHBURY; ABBEYHURST ST.; highbury\n"
    "59\tHIGHBURY; AMHERST LN.; highbury\n"
    "75\tABBEY DR.; ARCHIBALD AVE.\n"
    "76\tABBEY DR.; ABBEYTON RD.\n";

// The misses as --file names them, and the query no page holds.
std::string RoundMessages(const std::string& shown)
{
    return "vellarin-lookup: " + shown + ":11: no street name starts with 'ZZZZ'\n" + "vellarin-lookup: " + shown +
           ":14: 'KOERNER' is on no page the index names ('?'); left out of the plan\n";
}

TEST(LookupPages, StandInARoundIsHeldByTheFewestPagesInAtlasOrder)
{
    const RoundFile round(kRound);
    const Ran named = RunLookup({"--pages", "--file", round.path()});
    EXPECT_EQ(named.exit_status, 0);
    EXPECT_EQ(named.out, std::string("Page\tQueries\n") + kRoundPlan);
    EXPECT_EQ(named.err, RoundMessages(round.path()));

    const Ran piped = RunLookup({"--file", "-", "--pages", "--no-header"}, round.path());
    EXPECT_EQ(piped.exit_status, 0);
    EXPECT_EQ(piped.out, kRoundPlan);
    EXPECT_EQ(piped.err, RoundMessages("(standard input)"));
}

TEST(LookupPages, StandInComeAsJsonAndAsATable)
{
    const RoundFile round(kRound);
    const Ran json = RunLookup({"--pages", "-f", "json", "--file", round.path()});
    EXPECT_EQ(json.exit_status, 0);
    EXPECT_EQ(json.out,
              "{\"page\":\"VI\",\"queries\":[\"CARMAN BY.\",\"ABBEYMOOR DR.\"]}\n"
              "{\"page\":\"VII\",\"queries\":[\"CARMAN BY.\",\"ABBOTT ST.\"]}\n"
              "{\"page\":\"50\",\"queries\":[\"ABERNETHY WY.\"]}\n"
              "{\"page\":\"57\",\"queries\":[\"HIGHBURY\",\"ABBEYRIDGE ST.\",\"highbury\",\"BOWEN PL.\"]}\n"
              "{\"page\":\"58\",\"queries\":[\"HIGHBURY\",\"ABBEYHURST ST.\",\"highbury\"]}\n"
              "{\"page\":\"59\",\"queries\":[\"HIGHBURY\",\"AMHERST LN.\",\"highbury\"]}\n"
              "{\"page\":\"75\",\"queries\":[\"ABBEY DR.\",\"ARCHIBALD AVE.\"]}\n"
              "{\"page\":\"76\",\"queries\":[\"ABBEY DR.\",\"ABBEYTON RD.\"]}\n");
    EXPECT_EQ(json.err, RoundMessages(round.path()));

    const Ran table = RunLookup({"--pages", "-f", "table", "--file", round.path()});
    EXPECT_EQ(table.exit_status, 0);
    EXPECT_EQ(table.out,
              "Page  Queries\n"
              "VI    CARMAN BY.; ABBEYMOOR DR.\n"
              "VII   CARMAN BY.; ABBOTT ST.\n"
              "50    ABERNETHY WY.\n"
              "57    HIGHBURY; ABBEYRIDGE ST.; highbury; BOWEN PL.\n"
              "58    HIGHBURY; ABBEYHURST ST.; highbury\n"
              "59    HIGHBURY; AMHERST LN.; highbury\n"
              "75    ABBEY DR.; ARCHIBALD AVE.\n"
              "76    ABBEY DR.; ABBEYTON RD.\n");
    const Ran bare = RunLookup({"--pages", "-f", "table", "--no-header", "--file", round.path()});
    EXPECT_EQ(bare.out.substr(0, bare.out.find('\n') + 1), "VI   CARMAN BY.; ABBEYMOOR DR.\n");
}

// One name: the first page in atlas order of those its streets are on, the
// other options applying as to the streets.
TEST(LookupPages, StandInOfTheCommandLinesName)
{
    const struct {
        std::vector<std::string> args;
        int status;
        const char* out;
        const char* err;
    } cases[] = {
        {{"--pages", "HIGHBURY"}, 0, "Page\tQueries\n57\tHIGHBURY\n", ""},
        {{"--pages", "-c", "Ladner", "highbury"}, 0, "Page\tQueries\n92\thighbury\n", ""},
        {{"--pages", "-f", "json", "CARMAN"}, 0, "{\"page\":\"VI\",\"queries\":[\"CARMAN\"]}\n", ""},
        {{"--pages", "ZZZZ"}, 1, "Page\tQueries\n", ""},
        {{"--pages", "-f", "table", "ZZZZ"}, 1, "", ""},
        {{"--pages", "KOERNER"},
         0,
         "Page\tQueries\n",
         "vellarin-lookup: 'KOERNER' is on no page the index names ('?'); left out of the plan\n"},
        // Letters beyond ASCII, as the query was typed.
        {{"--pages", "-f", "json", "BR\xC3\xB3L"}, 0, "{\"page\":\"103\",\"queries\":[\"BR\xC3\xB3L\"]}\n", ""},
    };
    for (const auto& c : cases) {
        const Ran run = RunLookup(c.args);
        EXPECT_EQ(run.exit_status, c.status) << c.args.back();
        EXPECT_EQ(run.out, c.out) << c.args.back();
        EXPECT_EQ(run.err, c.err) << c.args.back();
    }
}

// The plan takes the place of the streets: a count or the window's lines
// of them are something else.
TEST(LookupPages, WithACountOrTheLinesFormatIsAUsageError)
{
    const struct {
        std::vector<std::string> args;
        const char* err;
    } cases[] = {
        {{"--pages", "-n", "HIGH"},
         "vellarin-lookup: --pages and --count each print something in place of the streets; choose one\n"},
        {{"-f", "lines", "--pages", "HIGH"},
         "vellarin-lookup: --pages writes tsv, table or json; the lines format is the window's streets\n"},
    };
    for (const auto& c : cases) {
        const Ran run = RunLookup(c.args);
        EXPECT_EQ(run.exit_status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
    }
}

}  // namespace

// With --address each line is read as an address, and the plan holds the
// streets its reading finds; a line that reads to no street is named.
TEST(LookupPages, StandInOfAddressLinesHoldTheirReadingsStreets)
{
    const RoundFile round(
        "1234 Kingsway, Burnaby\n"
        "#305-4500 W Balfour Ave, Vancouver\n"
        "100 E Hastings St, Burnaby\n"
        "Zzzz Qqq, Surrey\n");
    const Ran run = RunLookup({"--address", "--pages", "--file", round.path()});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.out,
              "Page\tQueries\n"
              "28\t100 E Hastings St, Burnaby\n"
              "48\t1234 Kingsway, Burnaby\n"
              "55\t#305-4500 W Balfour Ave, Vancouver\n");
    EXPECT_EQ(run.err,
              "vellarin-lookup: " + round.path() + ":4: read as an address: no street named Zzzz Qqq in Surrey\n");
}
