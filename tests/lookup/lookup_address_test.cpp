// vellarin-lookup --address: each street name read as an address line, its
// rows those of a search with how the line was read beside them, in every
// format; the table of address lines through --address --file; lines that
// hold no address named, and the rest still read.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "program_run.h"
#include "street_rules.h"

namespace {

using program_run::Lines;
using program_run::ProgramStart;
using program_run::StreamTo;

// The program in the C.UTF-8 locale, its standard input `input` when given
// (through a pipe, written whole before it starts), output and errors read.
program_run::Ran RunLookup(const std::vector<std::string>& args, const std::string* input = nullptr)
{
    std::vector<std::string> env;
    for (const std::string& entry : program_run::CurrentEnvironment()) {
        if (entry.rfind("LC_", 0) != 0 && entry.rfind("LANG=", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("LC_ALL=C.UTF-8");
    std::vector<std::string> argv{VELLARIN_LOOKUP};
    argv.insert(argv.end(), args.begin(), args.end());
    ProgramStart start{argv, env};
    int pipe_ends[2] = {-1, -1};
    if (input != nullptr) {
        if (pipe2(pipe_ends, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipe: " << std::strerror(errno);
            return {};
        }
        // The pipe holds 64 KiB: the tests' inputs fit before the program reads.
        EXPECT_LT(input->size(), 65536u);
        const bool written = write(pipe_ends[1], input->data(), input->size()) == static_cast<ssize_t>(input->size());
        EXPECT_TRUE(written) << std::strerror(errno);
        close(pipe_ends[1]);
        start.in = StreamTo::Descriptor(pipe_ends[0]);
    }
    program_run::Ran ran = program_run::RunToEnd(start);
    if (input != nullptr)
        close(pipe_ends[0]);
    return ran;
}

std::vector<std::string> Cells(const std::string& line)
{
    std::vector<std::string> cells;
    std::size_t at = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', at);
        cells.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
        if (tab == std::string::npos)
            return cells;
        at = tab + 1;
    }
}

// ---- The table of address lines, through --address --file -------------------

struct TableLine {
    std::string line;   // UTF-8
    std::string means;  // "NAME [CODE]; ..."
};

std::vector<TableLine> ReadTable()
{
    std::ifstream file(VELLARIN_ADDRESS_LINES);
    std::vector<TableLine> table;
    std::string text;
    bool header = true;
    while (std::getline(file, text)) {
        if (std::exchange(header, false))
            continue;
        const std::vector<std::string> cells = Cells(text);
        if (cells.size() == 2)
            table.push_back({cells[0], cells[1]});
        else
            ADD_FAILURE() << VELLARIN_ADDRESS_LINES << ": not two cells: " << text;
    }
    return table;
}

// "NAME [CODE]" as the tsv shows a row: the community by its name.
std::string ShownRecords(const std::string& means)
{
    std::string shown;
    std::size_t at = 0;
    while (at < means.size()) {
        std::size_t end = means.find("; ", at);
        if (end == std::string::npos)
            end = means.size();
        const std::string record = means.substr(at, end - at);
        const std::size_t open = record.rfind(" [");
        const std::string code = record.substr(open + 2, record.size() - open - 3);
        if (!shown.empty())
            shown += "; ";
        shown += record.substr(0, open) + " [" + CommunityDisplayName(code.c_str()) + "]";
        at = end + 2;
    }
    return shown;
}

TEST(StandInAddressFile, EveryLineOfTheTableFindsWhatItMeans)
{
    const std::vector<TableLine> table = ReadTable();
    ASSERT_GE(table.size(), 300u);
    std::string input;
    for (const TableLine& line : table)
        input += line.line + "\n";
    const program_run::Ran run = RunLookup({"--address", "--file", "-", "-f", "tsv"}, &input);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> rows = Lines(run.out);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), "Query\tRead As\tStreet Name\tPage\tGrid Reference\tCommunity\tWhere\tReason");
    // The rows come in the order of the lines, each led by its line as the
    // tool takes it (stray blanks gone).
    std::size_t row = 1;
    std::size_t right = 0;
    for (const TableLine& line : table) {
        // The tool reads a no-break space (the table's only Unicode blank)
        // as a blank.
        std::string line_read = line.line;
        for (std::size_t at; (at = line_read.find("\xC2\xA0")) != std::string::npos;)
            line_read.replace(at, 2, " ");
        const std::string query = QueryWithoutStrayWhitespace(line_read);
        std::string found;
        std::string read_as;
        for (; row < rows.size(); ++row) {
            const std::vector<std::string> cells = Cells(rows[row]);
            if (cells.size() < 6 || cells[0] != query)
                break;
            // A line that found nothing has a row of its own that says why.
            if (cells.size() == 8 && !cells[7].empty()) {
                read_as = cells[1];
                ++row;
                break;
            }
            read_as = cells[1];
            if (!found.empty())
                found += "; ";
            found += cells[2] + " [" + cells[5] + "]";
        }
        if (found == ShownRecords(line.means))
            ++right;
        else
            ADD_FAILURE() << "'" << line.line << "'\n  means: " << ShownRecords(line.means)
                          << "\n  found: " << (found.empty() ? "nothing" : found) << "\n  read as: " << read_as;
    }
    EXPECT_EQ(row, rows.size()) << "rows past the table's lines, from: " << rows[std::min(row, rows.size() - 1)];
    std::cout << right << " of " << table.size() << " address lines found through --address --file\n";
}

// ---- Every format carries the reading ----------------------------------------------

TEST(StandInAddressFormats, CarryHowTheLineWasRead)
{
    const std::string line = "#305-1234 Kingsway, Burnaby BC V5H 2B1";
    const std::string read_as = "KINGSWAY in Burnaby; the unit, the number, the province and the postal code left out";

    const program_run::Ran tsv = RunLookup({"-A", line});
    EXPECT_EQ(tsv.exit_status, 0);
    EXPECT_EQ(tsv.out, "Read As\tStreet Name\tPage\tGrid Reference\tCommunity\tWhere\n" + read_as +
                           "\tKINGSWAY\t48\tE-81,K-89,90\tBurnaby\t\n");

    const program_run::Ran table = RunLookup({"--address", "-f", "table", line});
    const std::vector<std::string> table_lines = Lines(table.out);
    ASSERT_EQ(table_lines.size(), 2u) << table.out;
    EXPECT_EQ(table_lines[0].rfind("Read As ", 0), 0u) << table_lines[0];
    EXPECT_EQ(table_lines[1].rfind(read_as + "  KINGSWAY  ", 0), 0u) << table_lines[1];

    const program_run::Ran json = RunLookup({"-A", "-f", "json", line});
    EXPECT_EQ(json.out,
              "{\"name\":\"KINGSWAY\",\"page\":\"48\",\"grid\":\"E-81,K-89,90\",\"community\":\"Burnaby\","
              "\"community_code\":\"BU\",\"address\":{\"unit\":\"305\",\"number\":\"1234\",\"street\":\"Kingsway\","
              "\"direction\":\"\",\"communities\":[\"BU\"],\"province\":\"BC\",\"country\":\"\",\"postal_code\":"
              "\"V5H 2B1\",\"fit\":\"whole name\",\"read_as\":\"" +
                  read_as + "\"}}\n");

    // The window's lines and the count are as a search's.
    EXPECT_EQ(RunLookup({"-A", "-f", "lines", line}).out, "[KINGSWAY] [48] [BU]\n");
    EXPECT_EQ(RunLookup({"-A", "-n", "Kingsway"}).out, "2\n");

    // A file's rows keep their Query column first.
    const std::string input = "1234 Kingsway, Burnaby\n100 E Hastings St, Burnaby\n";
    const program_run::Ran file = RunLookup({"-A", "--file", "-"}, &input);
    EXPECT_EQ(file.out,
              "Query\tRead As\tStreet Name\tPage\tGrid Reference\tCommunity\tWhere\tReason\n"
              "1234 Kingsway, Burnaby\tKINGSWAY in Burnaby; the number left out\tKINGSWAY\t48\tE-81,K-89,90\t"
              "Burnaby\t\t\n"
              "100 E Hastings St, Burnaby\tHASTINGS ST. E in Burnaby; the number left out\tHASTINGS ST. E\t28\tX-30\t"
              "Burnaby\t\t\n");
    // An address that finds nothing keeps its row, its reading as the reason.
    const std::string missing = "1234 Kingswy, Surrey\n";
    const program_run::Ran missed = RunLookup({"-A", "--file", "-"}, &missing);
    EXPECT_EQ(missed.exit_status, 1);
    const std::vector<std::string> missed_rows = Lines(missed.out);
    ASSERT_EQ(missed_rows.size(), 2u) << missed.out;
    const std::vector<std::string> missed_cells = Cells(missed_rows[1]);
    ASSERT_EQ(missed_cells.size(), 8u) << missed_rows[1];
    EXPECT_EQ(missed_cells[0], "1234 Kingswy, Surrey");
    EXPECT_EQ(missed_cells[2] + missed_cells[3] + missed_cells[4] + missed_cells[5] + missed_cells[6], "");
    EXPECT_EQ(missed_cells[7].rfind("read as an address: ", 0), 0u) << missed_cells[7];
    // Its reason is its reading, with the nearest names in the community it
    // names.
    EXPECT_EQ(missed_cells[7], "read as an address: " + missed_cells[1] + "; nearest: KINGSLEY ST. (Surrey)");
    const program_run::Ran counted = RunLookup({"-A", "-n", "--file", "-"}, &input);
    EXPECT_EQ(counted.out, "1234 Kingsway, Burnaby\t1\n100 E Hastings St, Burnaby\t1\n");
}

// The options filter what a reading finds, as they filter a search; the
// address's own community narrows it too.
TEST(StandInAddressFilters, ApplyToWhatTheReadingFinds)
{
    EXPECT_EQ(RunLookup({"-A", "-f", "lines", "-c", "VA", "1234 Kingsway"}).out, "[KINGSWAY] [44] [VA]\n");
    EXPECT_EQ(RunLookup({"-A", "-f", "lines", "-c", "North Van", "123 Lonsdale Ave"}).out,
              "[LONSDALE AVE.,CT.] [24] [NVD]\n");
    const program_run::Ran hidden = RunLookup({"-A", "-f", "lines", "-t", "AVENUE", "1234 Kingsway, Burnaby"});
    EXPECT_EQ(hidden.exit_status, 1);
    EXPECT_EQ(hidden.out, "");
    // Without --address the line is a street name, which none starts with.
    EXPECT_EQ(RunLookup({"-f", "lines", "1234 Kingsway, Burnaby"}).exit_status, 1);
}

// ---- Crossings ---------------------------------------------------------------------------

const char kSilverbankRead[] = "where SILVERBANK HWY. meets AUTUMNHAVEN CT.";

TEST(StandInCrossings, RowsSayWhereTheStreetsMeet)
{
    const std::string line = "Silverbank Hwy & Autumnhaven Ct";
    const program_run::Ran tsv = RunLookup({"-A", "-f", "tsv", line});
    EXPECT_EQ(tsv.exit_status, 0);
    EXPECT_EQ(tsv.out, "Read As\tStreet Name\tPage\tGrid Reference\tCommunity\tWhere\n" + std::string(kSilverbankRead) +
                           "\tAUTUMNHAVEN CT.\t39\tG,H-21\tBurnaby\tpage 39, G-21\n" + kSilverbankRead +
                           "\tSILVERBANK HWY.\t38,39\tC-13,G-21,22\tBurnaby\tpage 39, G-21\n");

    const program_run::Ran table = RunLookup({"-A", "-f", "table", line});
    const std::vector<std::string> table_lines = Lines(table.out);
    ASSERT_EQ(table_lines.size(), 3u) << table.out;
    EXPECT_NE(table_lines[0].find("  Community  Where"), std::string::npos) << table_lines[0];
    EXPECT_NE(table_lines[2].find("  Burnaby    page 39, G-21"), std::string::npos) << table_lines[2];

    const program_run::Ran json = RunLookup({"-A", "-f", "json", "Castleland Dr and Kingsway, Burnaby"});
    EXPECT_EQ(json.exit_status, 0);
    const std::vector<std::string> objects = Lines(json.out);
    ASSERT_EQ(objects.size(), 2u) << json.out;
    EXPECT_EQ(objects[1],
              "{\"name\":\"KINGSWAY\",\"page\":\"48\",\"grid\":\"E-81,K-89,90\",\"community\":\"Burnaby\","
              "\"community_code\":\"BU\",\"address\":{\"unit\":\"\",\"number\":\"\",\"street\":\"Castleland Dr and "
              "Kingsway\",\"direction\":\"\",\"communities\":[\"BU\"],\"province\":\"\",\"country\":\"\","
              "\"postal_code\":\"\",\"fit\":\"whole name\",\"read_as\":\"where CASTLELAND DR. meets KINGSWAY in "
              "Burnaby\"},\"where\":{\"pages\":[\"48\"],\"squares\":[\"E-81\"]}}");
    // A street of the index with & in its name is that street, no crossing.
    EXPECT_EQ(RunLookup({"-A", "-f", "json", "Rhum & Eigg Dr"}).out.find("\"where\""), std::string::npos);
    EXPECT_EQ(RunLookup({"-A", "-f", "lines", "Rhum & Eigg Dr"}).out, "[RHUM & EIGG DR.] [126,142] [SU]\n");
}

TEST(StandInCrossings, ThatNeverMeetFindNothing)
{
    for (const char* format : {"tsv", "table", "json", "lines"}) {
        const program_run::Ran run = RunLookup({"-A", "-f", format, "Kingsway / Abbey Ave, Burnaby"});
        EXPECT_EQ(run.exit_status, 1) << format;
        EXPECT_EQ(run.out,
                  std::string(format) == "tsv" ? "Read As\tStreet Name\tPage\tGrid Reference\tCommunity\tWhere\n" : "")
            << format;
        EXPECT_EQ(run.err, "") << format;
    }
}

// Each line of a file read as an address or a crossing; one that never
// meets keeps its row with its reason; the plan takes the pages where
// each crossing meets (page 39, though SILVERBANK HWY. is on 38 too).
TEST(StandInCrossings, InAFileAndInThePagePlan)
{
    const std::string input =
        "Silverbank Hwy & Autumnhaven Ct\n"
        "Kingsway / Abbey Ave, Burnaby\n"
        "Rhum & Eigg Dr\n";
    const program_run::Ran run = RunLookup({"-A", "-f", "tsv", "--file", "-"}, &input);
    EXPECT_EQ(run.exit_status, 0);
    const std::string never = "KINGSWAY (page 48) and ABBEY AVE. (page 28) in Burnaby, which never meet";
    EXPECT_EQ(run.out,
              "Query\tRead As\tStreet Name\tPage\tGrid Reference\tCommunity\tWhere\tReason\n"
              "Silverbank Hwy & Autumnhaven Ct\t" +
                  std::string(kSilverbankRead) +
                  "\tAUTUMNHAVEN CT.\t39\tG,H-21\tBurnaby\tpage 39, G-21\t\n"
                  "Silverbank Hwy & Autumnhaven Ct\t" +
                  kSilverbankRead +
                  "\tSILVERBANK HWY.\t38,39\tC-13,G-21,22\tBurnaby\tpage 39, G-21\t\n"
                  "Kingsway / Abbey Ave, Burnaby\t" +
                  never + "\t\t\t\t\t\tread as an address: " + never +
                  "\n"
                  "Rhum & Eigg Dr\tRHUM & EIGG DR.\tRHUM & EIGG DR.\t126,142\tH,J-28\tSurrey\t\t\n");
    EXPECT_EQ(run.err, "vellarin-lookup: (standard input):2: read as an address: " + never + "\n");

    const program_run::Ran plan = RunLookup({"-A", "--pages", "-f", "tsv", "--file", "-"}, &input);
    EXPECT_EQ(plan.exit_status, 0);
    EXPECT_EQ(plan.out, "Page\tQueries\n39\tSilverbank Hwy & Autumnhaven Ct\n126\tRhum & Eigg Dr\n");
    EXPECT_EQ(RunLookup({"-A", "--pages", "-f", "json", "Silverbank Hwy & Autumnhaven Ct"}).out,
              "{\"page\":\"39\",\"queries\":[\"Silverbank Hwy & Autumnhaven Ct\"]}\n");
}

// ---- Lines that hold no address -------------------------------------------------------

TEST(AddressFileLines, ThatHoldNoAddressAreNamedAndTheRestIsRead)
{
    const std::string input = std::string("#\n") + "...\n" + "12345\n" + std::string(4096, 'a') + "\n" +
                              "Kings\xC3way\n" + "1234 Kingsway, Burnaby\n" + "1234 Kingsway, Surrey\n";
    const program_run::Ran run = RunLookup({"-A", "-f", "lines", "--file", "-"}, &input);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.out, "[KINGSWAY] [48] [BU]\n");
    EXPECT_EQ(run.err,
              "vellarin-lookup: (standard input):1: not an address: the line has no letters, so no street name\n"
              "vellarin-lookup: (standard input):2: not an address: the line has no letters, so no street name\n"
              "vellarin-lookup: (standard input):3: not an address: the line has no letters, so no street name\n"
              "vellarin-lookup: (standard input):4: not an address: the line is longer than 256 bytes, longer than "
              "any address\n"
              "vellarin-lookup: (standard input):5: the street name is not valid UTF-8 text; check the terminal's "
              "character set (LANG, LC_ALL)\n"
              "vellarin-lookup: (standard input):7: read as an address: KINGSWAY, not in Surrey but in Burnaby and "
              "Vancouver; the number left out\n");
}

// ---- Every line of a file its row ---------------------------------------------------

// A file of what a round's sheet holds: addresses, names, web text, a
// crossing that never meets, a miss, and lines that cannot be looked up at
// all. In Burnaby each line finds at most one street.
struct MixedLine {
    std::string line;
    const char* name_query;     // the row's query, looked up as a name
    const char* address_query;  // and as an address
};
const std::vector<MixedLine>& MixedLines()
{
    static const std::vector<MixedLine> kLines = {
        {"1234 Kingsway, Burnaby", "1234 Kingsway, Burnaby", "1234 Kingsway, Burnaby"},
        {"Kingsway", "Kingsway", "Kingsway"},
        {"305\u20101234 Kingsway", "305-1234 Kingsway", "305-1234 Kingsway"},
        {"1234 Kings\u200Bway", "1234 Kingsway", "1234 Kingsway"},
        {"\uFF11\uFF12\uFF13\uFF14 Kingsway \u4E2D\u6587", "1234 Kingsway ??", "1234 Kingsway"},
        {"", "", ""},
        {"---", "---", "---"},
        {"A\xFF", "A?", "A?"},
        {std::string("HIGH\0BURY", 9), "", ""},
        {std::string(5000, 'a'), "", ""},
        {"\u4E2D\u6587", "??", "??"},
        {"Kingsway / Abbey Ave, Burnaby", "Kingsway / Abbey Ave, Burnaby", "Kingsway / Abbey Ave, Burnaby"},
        {"zzzz", "zzzz", "zzzz"},
    };
    return kLines;
}

// The query of each row, in order: JSON's "query", the tsv's first field,
// or the table's first column, read by the width its header gives it.
std::vector<std::string> QueriesOfRows(const std::string& out, const std::string& format)
{
    std::vector<std::string> queries;
    std::size_t query_width = 0;
    for (const std::string& line : Lines(out)) {
        if (format == "json") {
            const std::string key = "{\"query\":\"";
            EXPECT_EQ(line.rfind(key, 0), 0u) << line;
            queries.push_back(line.substr(key.size(), line.find('"', key.size()) - key.size()));
        } else if (line.rfind("Query", 0) == 0) {  // a header
            query_width = format == "tsv" ? 0 : line.find_first_not_of(' ', 5);
        } else if (format == "tsv") {
            queries.push_back(line.substr(0, line.find('\t')));
        } else if (!line.empty()) {
            std::string query = line.substr(0, query_width);
            query.erase(query.find_last_not_of(' ') + 1);
            queries.push_back(query);
        }
    }
    return queries;
}

TEST(FileRows, StandInEveryLineHasItsRowInEveryFormatWithOrWithoutAddress)
{
    std::string input;
    for (const MixedLine& mixed : MixedLines())
        input += mixed.line + "\n";
    for (const bool address : {false, true}) {
        std::vector<std::string> expected;
        for (const MixedLine& mixed : MixedLines())
            expected.emplace_back(address ? mixed.address_query : mixed.name_query);
        for (const std::string format : {"tsv", "table", "json"}) {
            SCOPED_TRACE(format + (address ? " --address" : ""));
            std::vector<std::string> args = {"-c", "BU", "-f", format, "--file", "-"};
            if (address)
                args.insert(args.begin(), "-A");
            const program_run::Ran run = RunLookup(args, &input);
            // Lines that could not be read: the status says so, whatever the
            // others found.
            EXPECT_EQ(run.exit_status, 2);
            EXPECT_EQ(QueriesOfRows(run.out, format), expected) << run.out;
        }
    }
}

// The seven kinds of what a web page puts in an address line are read as
// the line reads: every line finds its street, and the status is 0.
TEST(FileRows, StandInWebTextAddressesAreRead)
{
    const std::string input =
        "1234 Kings\u200Bway, Burnaby\n"
        "305\u20101234 Kingsway, Burnaby\n"
        "305\u22121234 Kingsway, Burnaby\n"
        "1234 Kings\u00ADway, Burnaby\n"
        "\uFF11\uFF12\uFF13\uFF14 Kingsway, Burnaby\n"
        "1234 Kingsway, Burnaby \u4E2D\u6587\n"
        "1234\u3000Kingsway, Burnaby\n";
    const program_run::Ran run = RunLookup({"-A", "-f", "lines", "--file", "-"}, &input);
    EXPECT_EQ(run.exit_status, 0);
    std::string seven;
    for (int i = 0; i < 7; ++i)
        seven += "[KINGSWAY] [48] [BU]\n";
    EXPECT_EQ(run.out, seven);
    EXPECT_EQ(run.err, "");
}

}  // namespace
