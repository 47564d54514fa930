// vellarin-lookup as a user or a script runs it: the built program started
// with posix_spawn, its output, messages and exit status read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <iconv.h>
#include <unistd.h>

#include "program_run.h"
#include "street_search.h"
#include "street_words.h"
#include "table_helpers.h"

namespace {

const char* const kProgram = VELLARIN_LOOKUP;

using program_run::Lines;
using program_run::ProgramStart;
using program_run::StreamTo;

// How a run ended, what it wrote to its pipes, and what a terminal showed
// when one took a stream.
struct Finished : program_run::Ran {
    Finished() = default;
    explicit Finished(program_run::Ran ran) : Ran(std::move(ran)) {}
    std::string terminal;
};

// The environment without any locale setting, then LC_ALL=locale.
std::vector<std::string> EnvironmentFor(const std::string& locale)
{
    std::vector<std::string> env;
    for (const std::string& entry : program_run::CurrentEnvironment()) {
        if (entry.rfind("LC_", 0) != 0 && entry.rfind("LANG=", 0) != 0 && entry.rfind("LANGUAGE=", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("LC_ALL=" + locale);
    return env;
}

std::vector<std::string> ProgramArgs(const std::vector<std::string>& args)
{
    std::vector<std::string> argv{kProgram};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

// How the program's standard output is set up.
enum class Stdout { pipe, dev_full, closed };

// Starts the program and collects stdout (when a pipe) and stderr to the end.
Finished RunProgram(const std::vector<std::string>& args, const std::string& locale = "C.UTF-8",
                    Stdout out_to = Stdout::pipe)
{
    ProgramStart start{ProgramArgs(args), EnvironmentFor(locale)};
    switch (out_to) {
    case Stdout::pipe: start.out = StreamTo::Pipe(); break;
    case Stdout::dev_full: start.out = StreamTo::File("/dev/full", O_WRONLY); break;
    case Stdout::closed: start.out = StreamTo::Closed(); break;
    }
    return Finished(program_run::RunToEnd(start));
}

std::string Describe(const std::vector<std::string>& args)
{
    std::string text = "vellarin-lookup";
    for (const std::string& a : args)
        text += " '" + a + "'";
    return text;
}

// ---- Each option, each format, the exit statuses ----------------------------

struct Case {
    std::vector<std::string> args;
    int status;
    const char* out;  // exact standard output
};

class LookupCases : public ::testing::TestWithParam<Case> {};

TEST_P(LookupCases, PrintsExactlyThisAndExitsSo)
{
    const Case& c = GetParam();
    SCOPED_TRACE(Describe(c.args));
    const Finished run = RunProgram(c.args);
    EXPECT_EQ(run.exit_status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
}

const char kHighLines[] =
    "[HIGH COUNTRY BLVD.] [7,8,9] [NVD]\n"
    "[HIGH ST.] [68] [RI]\n"
    "[HIGH ST.] [3] [WV]\n"
    "[HIGH ST.] [53] [VA]\n"
    "[HIGH ST.] [45] [CO]\n"
    "[HIGH ST.] [76] [MR]\n"
    "[HIGHBURY ST.] [57,58,59] [NW]\n"
    "[HIGHBURY ST.] [92] [LA]\n"
    "[HIGHCREST DR.] [92] [DE]\n"
    "[HIGHFIELD DR.] [143] [AB]\n"
    "[HIGHFIELD DR.] [54,55,96] [MR]\n"
    "[HIGHGATE ST.] [153] [MI]\n"
    "[HIGHLAND BLVD.] [121] [AB]\n"
    "[HIGHLAND CR.] [100] [DE]\n"
    "[HIGHLAND CR.] [209] [WH]\n"
    "[HIGHLAND DR.] [31] [CO]\n"
    "[HIGHLAND DR.] [48] [BU]\n"
    "[HIGHLAND DR.] [18] [NVD]\n"
    "[HIGHLAND DR.] [X] [NW]\n"
    "[HIGHLAND DR.] [15] [WV]\n"
    "[HIGHLAND DR.] [138] [AB]\n"
    "[HIGHLAND PL.] [44] [CO]\n"
    "[HIGHLAND PL.] [123] [CH]\n"
    "[HIGHLAND WY.] [143] [AB]\n"
    "[HIGHLANDS DR.] [54] [P.Me]\n"
    "[HIGHPOINT CT.] [205] [SQ]\n"
    "[HIGHVIEW DR.] [54] [NW]\n"
    "[HIGHVIEW PL.] [147] [AB]\n"
    "[HIGHVIEW PL.] [98] [TS]\n"
    "[HIGHVIEW PL.] [44] [CO]\n"
    "[HIGHWOOD DR.] [71] [RI]\n"
    "[HIGHWOOD DR.] [98] [LA]\n"
    "[THE HIGH ST.] [50,51,52,53] [NW]\n";

const char kHighTableHead[] =
    "Street Name         Page         Grid Reference  Community\n"
    "HIGH COUNTRY BLVD.  7,8,9        R-50,51,52      N. Vancouver Dist.\n"
    "HIGH ST.            68           F,G-48,49       Richmond\n";

// HIGH, type STREET, New Westminster: one direct match and "THE HIGH ST.".
const char kHighStTable[] =
    "Street Name   Page         Grid Reference  Community\n"
    "HIGHBURY ST.  57,58,59     C-58            New Westminster\n"
    "THE HIGH ST.  50,51,52,53  N-11            New Westminster\n";
const char kHighStTsv[] =
    "Street Name\tPage\tGrid Reference\tCommunity\n"
    "HIGHBURY ST.\t57,58,59\tC-58\tNew Westminster\n"
    "THE HIGH ST.\t50,51,52,53\tN-11\tNew Westminster\n";
const char kHighStJson[] =
    "{\"name\":\"HIGHBURY ST.\",\"page\":\"57,58,59\",\"grid\":\"C-58\",\"community\":\"New Westminster\","
    "\"community_code\":\"NW\"}\n"
    "{\"name\":\"THE HIGH ST.\",\"page\":\"50,51,52,53\",\"grid\":\"N-11\",\"community\":\"New Westminster\","
    "\"community_code\":\"NW\"}\n";
const char kHighStLines[] = "[HIGHBURY ST.] [57,58,59] [NW]\n[THE HIGH ST.] [50,51,52,53] [NW]\n";

// Type, direction and community together.
const char kBridgeleighTable[] =
    "Street Name         Page      Grid Reference  Community\n"
    "BRIDGELEIGH RD. N.  27,28,29  V,W-23,24       Vancouver\n";
const char kBridgeleighTsv[] =
    "Street Name\tPage\tGrid Reference\tCommunity\n"
    "BRIDGELEIGH RD. N.\t27,28,29\tV,W-23,24\tVancouver\n";
const char kBridgeleighJson[] =
    "{\"name\":\"BRIDGELEIGH RD. N.\",\"page\":\"27,28,29\",\"grid\":\"V,W-23,24\","
    "\"community\":\"Vancouver\",\"community_code\":\"VA\"}\n";
const char kTsvHeader[] = "Street Name\tPage\tGrid Reference\tCommunity\n";

INSTANTIATE_TEST_SUITE_P(
    StandInFormatsOfHigh, LookupCases,
    ::testing::Values(Case{{"--format", "lines", "HIGH"}, 0, kHighLines},
                      Case{{"-f", "lines", "high"}, 0, kHighLines},  // case ignored
                      Case{{"-f", "table", "-t", "st", "-c", "NW", "HIGH"}, 0, kHighStTable},
                      Case{{"-f", "tsv", "-t", "st", "-c", "NW", "HIGH"}, 0, kHighStTsv},
                      Case{{"-f", "json", "-t", "st", "-c", "NW", "HIGH"}, 0, kHighStJson},
                      Case{{"-f", "lines", "-t", "st", "-c", "NW", "HIGH"}, 0, kHighStLines},
                      Case{{"-t", "st", "-c", "NW", "HIGH"}, 0, kHighStTsv},  // not a terminal: tsv
                      Case{{"--format=table", "--type=STREET", "--community=new westminster", "HIGH"}, 0, kHighStTable},
                      Case{{"HIGH", "-c", "nw", "--type", "St"}, 0, kHighStTsv},  // options after the name
                      Case{{"-f", "table", "-t", "road", "-d", "N", "-c", "vancouver", "BRI"}, 0, kBridgeleighTable},
                      Case{{"-f", "tsv", "--type=RD", "--direction=n", "--community=VA", "BRI"}, 0, kBridgeleighTsv},
                      Case{{"-fjson", "-trd", "-dN", "-cva", "BRI"}, 0, kBridgeleighJson},
                      // Nothing matches: status 1, a tsv header alone, an empty table.
                      Case{{"-f", "tsv", "-d", "N", "HIGH"}, 1, kTsvHeader},
                      Case{{"-f", "table", "-d", "N", "HIGH"}, 1, ""}, Case{{"-f", "json", "-d", "N", "HIGH"}, 1, ""},
                      Case{{"-f", "lines", "-d", "N", "HIGH"}, 1, ""}, Case{{"-f", "lines", "ZZZZ"}, 1, ""},
                      // Without the header: the tsv lines alone, and the table's
                      // columns as wide as their widest cell below it.
                      Case{{"--no-header", "-t", "st", "-c", "NW", "HIGH"},
                           0,
                           "HIGHBURY ST.\t57,58,59\tC-58\tNew Westminster\n"
                           "THE HIGH ST.\t50,51,52,53\tN-11\tNew Westminster\n"},
                      Case{{"-f", "table", "--no-header", "-t", "st", "-c", "NW", "HIGH"},
                           0,
                           "HIGHBURY ST.  57,58,59     C-58  New Westminster\n"
                           "THE HIGH ST.  50,51,52,53  N-11  New Westminster\n"},
                      Case{{"-f", "json", "--no-header", "-t", "st", "-c", "NW", "HIGH"}, 0, kHighStJson},
                      Case{{"-f", "lines", "--no-header", "-t", "st", "-c", "NW", "HIGH"}, 0, kHighStLines},
                      Case{{"--no-header", "-d", "N", "HIGH"}, 1, ""},
                      Case{{"-f", "table", "--no-header", "-d", "N", "HIGH"}, 1, ""}));

INSTANTIATE_TEST_SUITE_P(
    StandInOptions, LookupCases,
    ::testing::Values(Case{{"--count", "HIGH"}, 0, "33\n"}, Case{{"-n"}, 0, "11978\n"},
                      Case{{"-n", "-c", "Burnaby"}, 0, "1002\n"},
                      Case{{"-n", "-c", "BU", "-f", "json"}, 0, "1002\n"},  // the count wins over the format
                      Case{{"-n", "ZZZZ"}, 1, "0\n"},
                      // Several words are joined by one blank; "--" ends the options.
                      Case{{"-f", "lines", "THE", "HIGH"}, 0, "[THE HIGH ST.] [50,51,52,53] [NW]\n"},
                      Case{{"-f", "lines", "--", "THE HIGH"}, 0, "[THE HIGH ST.] [50,51,52,53] [NW]\n"},
                      Case{{"-f", "lines", "--", "-HIGH"}, 1, ""},
                      // An empty type, direction or community means any.
                      Case{{"-n", "-t", "", "-d", "", "-c", "", "HIGH"}, 0, "33\n"},
                      Case{{"-n", "--type=", "HIGH"}, 0, "33\n"},
                      // A community by its code or its name, case ignored.
                      Case{{"-n", "-c", "bu"}, 0, "1002\n"}, Case{{"-n", "-c", "BURNABY"}, 0, "1002\n"},
                      Case{{"-n", "--community=burnaby"}, 0, "1002\n"},
                      // ... or by a start of either that only one community has.
                      Case{{"-n", "-c", "Burn"}, 0, "1002\n"}, Case{{"-n", "-c", "ric"}, 0, "1078\n"},
                      // Several communities all count, each once, in index order.
                      Case{{"-n", "-c", "BU", "-c", "RI"}, 0, "2080\n"},
                      // The names people use: North Van for both North
                      // Vancouvers (84 and 750 streets), PoCo, New West.
                      Case{{"-n", "-c", "North Van"}, 0, "834\n"}, Case{{"-n", "-c", "north vancouver"}, 0, "834\n"},
                      Case{{"-n", "-c", "N. Vancouver", "-c", "NVD"}, 0, "834\n"},
                      Case{{"-n", "-c", "PoCo"}, 0, "458\n"}, Case{{"-n", "-c", "new west"}, 0, "276\n"},
                      Case{{"-n", "-c", "BU", "-c", "Burnaby", "-c", "Burn"}, 0, "1002\n"},
                      Case{{"-n", "-c", "BU", "-c", ""}, 0, "11978\n"},  // an empty one means any
                      Case{{"-f", "lines", "-c", "LA", "-c", "NW", "HIGHBURY"},
                           0,
                           "[HIGHBURY ST.] [57,58,59] [NW]\n[HIGHBURY ST.] [92] [LA]\n"},
                      Case{{"--version"}, 0, "vellarin-lookup (Vellarin) 1.0.0\n"}));

// Web text: what a page puts in a name is read as people read it, through
// the core's fold, the options' words too.
const char kKingswayLines[] = "[KINGSWAY] [48] [BU]\n[KINGSWAY] [44] [VA]\n";
INSTANTIATE_TEST_SUITE_P(
    StandInWebText, LookupCases,
    ::testing::Values(Case{{"-f", "lines", "KINGS\xE2\x80\x8BWAY"}, 0, kKingswayLines},  // a zero-width space
                      Case{{"-f", "lines", "\xEF\xBB\xBFKINGSWAY"}, 0, kKingswayLines},  // a byte order mark
                      Case{{"-f", "lines", "KINGS\xC2\xADWAY"}, 0, kKingswayLines},      // a soft hyphen
                      Case{{"-f", "lines",
                            "\xEF\xBC\xAB\xEF\xBC\xA9\xEF\xBC\xAE\xEF\xBC\xA7\xEF\xBC\xB3\xEF\xBC\xB7"
                            "\xEF\xBC\xA1\xEF\xBC\xB9"},
                           0,
                           kKingswayLines},  // fullwidth letters
                      // The Unicode hyphen and the minus sign as the index's hyphen.
                      Case{{"-f", "lines", "BAKER\xE2\x80\x90PRICE"}, 0, "[BAKER-PRICE CR.] [100] [SU]\n"},
                      Case{{"-f", "lines", "BAKER\xE2\x88\x92PRICE"}, 0, "[BAKER-PRICE CR.] [100] [SU]\n"},
                      Case{{"-f", "lines", "-c", "NW", "THE\xE3\x80\x80HIGH"},
                           0,
                           "[THE HIGH ST.] [50,51,52,53] [NW]\n"},  // an ideographic space
                      Case{
                          {"-f", "lines", "-c", "\xEF\xBC\xA2\xEF\xBC\xB5", "kingsway"}, 0, "[KINGSWAY] [48] [BU]\n"}));

// ---- Usage errors: status 2, nothing on stdout, one message naming the fix ---

struct UsageCase {
    std::vector<std::string> args;
    const char* message;
};

class UsageErrors : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrors, NameTheProblemAndTheFix)
{
    const UsageCase& c = GetParam();
    SCOPED_TRACE(Describe(c.args));
    const Finished run = RunProgram(c.args);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string("vellarin-lookup: ") + c.message + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Messages, UsageErrors,
    ::testing::Values(
        UsageCase{{"-t", "STRET", "HIGH"}, "unknown street type 'STRET'; see --list-types (nearest: STREET)"},
        UsageCase{{"-t", "XT"}, "unknown street type 'XT'; see --list-types (nearest: CT, EXT, GT, PT)"},
        UsageCase{{"-t", "pa"}, "street type 'pa' is ambiguous (PARK, PASS, PATH, PATHWAY); see --list-types"},
        UsageCase{{"-t", "BOGUSTYPE"}, "unknown street type 'BOGUSTYPE'; see --list-types"},
        UsageCase{{"-t", "Ж"}, "unknown street type 'Ж'; see --list-types"},
        UsageCase{{"-c", "Burnabee"}, "unknown community 'Burnabee'; see --list-communities (nearest: Burnaby)"},
        UsageCase{{"-c", "XX"}, "unknown community 'XX'; see --list-communities"},
        UsageCase{{"-c", "Port"}, "community 'Port' is ambiguous (Port Coquitlam, Port Moody); see --list-communities"},
        UsageCase{{"-c", "north"},
                  "community 'north' is ambiguous (N. Vancouver City, N. Vancouver Dist.); see --list-communities"},
        UsageCase{{"-c", "north burnaby"},
                  "unknown community 'north burnaby'; see --list-communities (nearest: Burnaby, N. Vancouver City, "
                  "N. Vancouver Dist.)"},
        UsageCase{{"-c", "nonsense"}, "unknown community 'nonsense'; see --list-communities"},  // not "N."
        UsageCase{{"-c", "BU", "-c", "Burnabee", "HIGH"},
                  "unknown community 'Burnabee'; see --list-communities (nearest: Burnaby)"},
        UsageCase{{"-a", "-c", "BU", "-c", "Port"},
                  "community 'Port' is ambiguous (Port Coquitlam, Port Moody); see --list-communities"},
        UsageCase{{"-d", "X"}, "unknown direction 'X'; use N, S, E or W"},
        UsageCase{{"-d", "NE"}, "unknown direction 'NE'; use N, S, E or W"},
        UsageCase{{"--direction=north"}, "unknown direction 'north'; use N, S, E or W"},
        UsageCase{{"-f", "xml"}, "unknown format 'xml'; use table, tsv, json or lines"},
        UsageCase{{"-f", "TSV"}, "unknown format 'TSV'; use table, tsv, json or lines"},
        UsageCase{{"Ж"}, "the street index holds no names with 'Ж'"},
        UsageCase{{"HIGH", "STЖ"}, "the street index holds no names with 'Ж'"},
        UsageCase{{"\xE2\x82\xAC\xE2\x84\xA2\xE6\x97\xA5"}, "the street index holds no names with '日'"},
        // One that would not be seen is named by its code.
        UsageCase{{"KINGS\xC2\x81WAY"}, "the street index holds no names with <U+0081>"},
        // A name is searched for as it is: a word in another script is no
        // part of any name, nor a Latin letter the index lacks, in an
        // address too.
        UsageCase{{"KINGSWAY \xE4\xB8\xAD\xE6\x96\x87"}, "the street index holds no names with '\xE4\xB8\xAD'"},
        UsageCase{{"-A", "1234 Nguy\xE1\xBB\x85n St"}, "the street index holds no names with '\xE1\xBB\x85'"},
        UsageCase{{"-A", "\xE4\xB8\xAD\xE6\x96\x87"},
                  "every word of the line is in a script the street index cannot hold, such as '\xE4\xB8\xAD'"},
        UsageCase{{"--frobnicate"}, "unknown option '--frobnicate'; see --help"},
        UsageCase{{"--list"}, "option '--list' is ambiguous (--list-types, --list-communities); see --help"},
        UsageCase{{"--count=3"}, "option '--count' takes no value; see --help"},
        UsageCase{{"-x"}, "unknown option '-x'; see --help"},
        UsageCase{{"-nx", "HIGH"}, "unknown option '-x'; see --help"},
        UsageCase{{"HIGH", "-t"}, "option '-t' needs a value; see --help"},
        UsageCase{{"--community"}, "option '--community' needs a value; see --help"},
        // Names from a file or from the command line, one or the other.
        UsageCase{{"--file", "streets.txt", "HIGH"},
                  "give the street names either on the command line or in a --file, not both"},
        UsageCase{{"--file", "streets.txt", "--", ""},
                  "give the street names either on the command line or in a --file, not both"},
        UsageCase{{"--file", ""}, "--file needs a file name; use - for standard input"},
        UsageCase{{"--file", "streets.txt", "--file="}, "--file needs a file name; use - for standard input"}));

// ---- Help and the lists -----------------------------------------------------

TEST(LookupHelp, NamesEveryOptionAndTheExitStatuses)
{
    for (const char* option : {"-h", "--help"}) {
        const Finished run = RunProgram({option, "-t", "STRET"});  // help wins over a bad value
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.rfind("Usage: vellarin-lookup [OPTION]... [STREET]...\n", 0), 0u);
        for (const char* text : {"--type", "--direction", "--community", "--anywhere", "--format", "--no-header",
                                 "--count", "--no-suggest", "--file", "--list-types", "--list-communities", "--version",
                                 "nearest street names", "Exit status"})
            EXPECT_NE(run.out.find(text), std::string::npos) << text;
    }
}

TEST(LookupLists, ShowEveryTypeWithItsVariantsAndEveryCommunityWithItsCode)
{
    const Finished types = RunProgram({"--list-types"});
    EXPECT_EQ(types.exit_status, 0);
    const std::vector<std::string> type_lines = Lines(types.out);
    ASSERT_EQ(static_cast<int>(type_lines.size()), TableRowCount(street_types));
    EXPECT_EQ(type_lines[0], "ALLEY      AL");
    EXPECT_EQ(type_lines[4], "CORNERS");
    EXPECT_EQ(type_lines[22], "LANE       LANES LN LANEWAY LNWY");

    const Finished both = RunProgram({"--list-communities", "--list-types"});
    EXPECT_EQ(both.exit_status, 0);
    const std::vector<std::string> lines = Lines(both.out);
    ASSERT_EQ(static_cast<int>(lines.size()), TableRowCount(street_types) + TableRowCount(communities));
    EXPECT_EQ(lines[48], "AB    Abbotsford");
    EXPECT_EQ(lines[48 + 19], "P.Me  Pitt Meadows");
}

// The columns are as wide as their widest cell over all 33 rows, and the
// rows are those of the lines format, in the same order.
TEST(LookupTable, StandInAlignsEveryRowOfHigh)
{
    const Finished table = RunProgram({"-f", "table", "HIGH"});
    EXPECT_EQ(table.exit_status, 0);
    EXPECT_EQ(table.out.rfind(kHighTableHead, 0), 0u);
    const std::vector<std::string> rows = Lines(table.out);
    ASSERT_EQ(rows.size(), 34u);
    EXPECT_EQ(rows[33], "THE HIGH ST.        50,51,52,53  N-11            New Westminster");
    for (const std::string& row : rows) {
        EXPECT_EQ(row.substr(18, 2), "  ") << row;
        EXPECT_EQ(row.substr(31, 2), "  ") << row;
        EXPECT_EQ(row.substr(47, 2), "  ") << row;
        EXPECT_NE(row.back(), ' ') << row;
    }
}

// A type by its name or any variant, case ignored, or a start that only one
// type has, selects the same streets as by its name; "LN", a variant of both
// LANE and LINE, reads as LANE, the first.
TEST(LookupTypes, NameAndVariantsInAnyCaseSelectTheSameStreets)
{
    const struct {
        const char* name;
        std::vector<const char*> spellings;
    } cases[] = {
        {"AVENUE", {"avenue", "AVE", "Ave"}}, {"CRESCENT", {"cr", "CRE", "Cres"}},
        {"LANE", {"LN", "ln", "Ln"}},         {"ROAD", {"rd", "RD"}},
        {"STREET", {"str", "Stree"}},         {"BOULEVARD", {"boul", "bv"}},
    };
    for (const auto& c : cases) {
        const Finished by_name = RunProgram({"-f", "lines", "-t", c.name});
        ASSERT_EQ(by_name.exit_status, 0) << c.name;
        EXPECT_FALSE(by_name.out.empty()) << c.name;
        for (const char* spelling : c.spellings) {
            const Finished run = RunProgram({"-f", "lines", "-t", spelling});
            EXPECT_EQ(run.exit_status, 0) << spelling;
            EXPECT_EQ(run.out, by_name.out) << spelling;
        }
    }
}

// On a terminal the table is the default.
TEST(LookupOutput, StandInTableIsTheDefaultOnATerminal)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string terminal = ptsname(master);

    ProgramStart start{ProgramArgs({"-t", "st", "-c", "NW", "HIGH"}), EnvironmentFor("C.UTF-8")};
    start.out = StreamTo::File(terminal, O_WRONLY | O_NOCTTY);
    start.err = StreamTo::Inherited();
    const program_run::Started started = program_run::Spawn(start);
    ASSERT_GE(started.pid, 0);

    // The terminal turns each line end into CR LF; read until the table's
    // last line has come, or the terminal closes.
    std::string shown;
    char buffer[4096];
    while (shown.find("N-11            New Westminster\r\n") == std::string::npos) {
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        shown.append(buffer, static_cast<std::size_t>(n));
    }
    const program_run::Ran ran = program_run::ReadToEndAndWait(started);
    close(master);
    EXPECT_EQ(ran.exit_status, 0);
    std::string table;
    for (const char c : shown) {
        if (c != '\r')
            table += c;
    }
    EXPECT_EQ(table, kHighStTable);
}

// ---- Agreement with the core's scan -----------------------------------------

// Windows-1252 text as UTF-8, the way a user's terminal hands it over.
std::string Utf8FromIndexText(const std::string& text)
{
    iconv_t cd = iconv_open("UTF-8", "WINDOWS-1252");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));  // NOLINT(performance-no-int-to-ptr)
    std::string out(text.size() * 3 + 1, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t in_left = text.size();
    char* next = &out[0];
    std::size_t out_left = out.size();
    EXPECT_NE(iconv(cd, &in, &in_left, &next, &out_left), static_cast<std::size_t>(-1)) << text;
    iconv_close(cd);
    out.resize(out.size() - out_left);
    return out;
}

std::string RandomCase(const std::string& text, std::mt19937& random)
{
    std::string out = text;
    for (char& c : out) {
        if (random() % 2 == 0 && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Appends typed as the words a shell would split it into at blanks.
void AppendShellWords(std::vector<std::string>& args, const std::string& typed)
{
    std::size_t start = 0;
    for (std::size_t blank = typed.find(' '); blank != std::string::npos; blank = typed.find(' ', start)) {
        args.push_back(typed.substr(start, blank - start));
        start = blank + 1;
    }
    args.push_back(typed.substr(start));
}

// Runs the program with args and expects exactly these lines on standard
// output, nothing on standard error, and status 1 where nothing matched.
void ExpectPrintsExactly(const std::vector<std::string>& args, const std::string& expected)
{
    SCOPED_TRACE(Describe(args));
    const Finished run = RunProgram(args);
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.exit_status, expected.empty() ? 1 : 0);
    EXPECT_EQ(run.err, "");
}

// The words of a type row, by the tables' rule written out here on its own:
// its name, then its variants up to the first empty one.
std::vector<std::string> WordsOfType(const StreetTypeEntry& type)
{
    std::vector<std::string> words{type.name};
    for (const char* variant : type.variants) {
        if (variant[0] == '\0')
            break;
        words.emplace_back(variant);
    }
    return words;
}

// The row a type word picks: the first row that lists it.
int FirstRowListing(const std::string& word)
{
    for (int row = 0; street_types[row].name != nullptr; ++row) {
        for (const std::string& listed : WordsOfType(street_types[row])) {
            if (word == listed)
                return row;
        }
    }
    return -1;
}

TEST(LookupAgreement, LinesEqualTheCoreScanForRandomCriteria)
{
    std::mt19937 random(20261215);
    const int index_size = tables::IndexSize();
    const int type_rows = TableRowCount(street_types);
    const int community_rows = TableRowCount(communities);
    const char* const directions[] = {"N", "S", "E", "W"};
    int with_matches = 0;
    for (int round = 0; round < 300; ++round) {
        // A prefix of an index name, now and then one of the "THE " names
        // without its first word.
        std::string name = streets[random() % static_cast<unsigned>(index_size)].name;
        if (round % 25 == 0) {
            for (int i = 0; i < index_size; ++i) {
                if (std::strncmp(streets[i].name, "THE ", 4) == 0 && random() % 2 == 0) {
                    name = streets[i].name + 4;
                    break;
                }
            }
        }
        const std::string query = name.substr(0, random() % (name.size() + 1));

        int type_index = -1;
        std::string type_word;
        if (random() % 2 == 0) {
            const std::vector<std::string> words =
                WordsOfType(street_types[random() % static_cast<unsigned>(type_rows)]);
            type_word = words[random() % words.size()];
            type_index = FirstRowListing(type_word);
        }
        std::string direction;
        if (random() % 3 == 0)
            direction = directions[random() % 4];
        std::string community;
        std::string community_word;
        if (random() % 2 == 0) {
            const CommunityEntry& entry = communities[random() % static_cast<unsigned>(community_rows)];
            community = entry.code;
            community_word = random() % 2 == 0 ? entry.code : entry.name;
        }

        std::string expected;
        const SearchCriteria criteria{query.c_str(), type_index, direction.c_str(), community.c_str()};
        ForEachMatch(streets, criteria, [&expected](const StreetRecord& record) {
            expected += tables::ExpectedOutputLine(record) + '\n';
        });

        std::vector<std::string> args{"--format", "lines"};
        if (!type_word.empty())
            args.insert(args.end(), {"-t", RandomCase(type_word, random)});
        if (!direction.empty())
            args.insert(args.end(), {"-d", RandomCase(direction, random)});
        if (!community_word.empty())
            args.insert(args.end(), {"-c", RandomCase(community_word, random)});
        args.emplace_back("--");
        AppendShellWords(args, RandomCase(Utf8FromIndexText(query), random));
        ExpectPrintsExactly(args, expected);
        if (!expected.empty())
            ++with_matches;
    }
    // The draw must exercise both outcomes to mean anything.
    EXPECT_GT(with_matches, 50);
    EXPECT_LT(with_matches, 300);
}

// --anywhere and several communities against the core's scans, with the
// communities tested here on their own: a start of a random word of a random
// name, now and then a type, a direction, and up to three communities.
TEST(LookupAgreement, AnyWordAndSeveralCommunitiesEqualTheCoreScans)
{
    std::mt19937 random(20261216);
    const int index_size = tables::IndexSize();
    const int type_rows = TableRowCount(street_types);
    const int community_rows = TableRowCount(communities);
    const char* const directions[] = {"N", "S", "E", "W"};
    int with_matches = 0;
    int beyond_the_start = 0;
    for (int round = 0; round < 200; ++round) {
        const std::string name = streets[random() % static_cast<unsigned>(index_size)].name;
        std::vector<std::size_t> word_starts;
        for (std::size_t i = 0; i < name.size(); ++i) {
            if (i == 0 || IsWordSeparator(name[i - 1]))
                word_starts.push_back(i);
        }
        const std::size_t start = word_starts[random() % word_starts.size()];
        const std::string query = name.substr(start, random() % (name.size() - start + 1));
        const bool anywhere = random() % 4 != 0;

        const char* type_name = nullptr;
        if (random() % 3 == 0)
            type_name = street_types[random() % static_cast<unsigned>(type_rows)].name;
        const std::string direction = random() % 4 == 0 ? directions[random() % 4] : "";
        std::vector<std::string> codes;
        for (unsigned n = random() % 4; n > 0; --n)
            codes.emplace_back(communities[random() % static_cast<unsigned>(community_rows)].code);

        const SearchCriteria criteria{query.c_str(), type_name == nullptr ? -1 : tables::TypeIndex(type_name),
                                      direction.c_str(), ""};
        std::string expected;
        for (const StreetRecord* record = streets; record->name != nullptr; ++record) {
            const bool in_community =
                codes.empty() || std::find(codes.begin(), codes.end(), record->community) != codes.end();
            const bool matches = anywhere ? StreetMatchesAnyWord(*record, criteria) : StreetMatches(*record, criteria);
            if (in_community && matches)
                expected += tables::ExpectedOutputLine(*record) + '\n';
        }

        std::vector<std::string> args{"--format", "lines"};
        if (anywhere)
            args.emplace_back("--anywhere");
        if (type_name != nullptr)
            args.insert(args.end(), {"-t", RandomCase(type_name, random)});
        if (!direction.empty())
            args.insert(args.end(), {"-d", direction});
        for (const std::string& code : codes)
            args.insert(args.end(), {"-c", RandomCase(code, random)});
        args.emplace_back("--");
        AppendShellWords(args, RandomCase(Utf8FromIndexText(query), random));
        ExpectPrintsExactly(args, expected);
        if (!expected.empty())
            ++with_matches;
        if (anywhere && start > 0 && !expected.empty())
            ++beyond_the_start;
    }
    // The draw must exercise both outcomes, and later words, to mean anything.
    EXPECT_GT(with_matches, 40);
    EXPECT_LT(with_matches, 200);
    EXPECT_GT(beyond_the_start, 10);
}

// ---- Character sets ---------------------------------------------------------

TEST(LookupCharsets, TableAndTsvShowTheIndexLettersAsUtf8)
{
    for (const char* locale : {"C.UTF-8", "C"}) {  // C: plain ASCII, read and written as UTF-8
        SCOPED_TRACE(locale);
        const Finished table = RunProgram({"-f", "table", "-c", "VA", "BRó"}, locale);
        EXPECT_EQ(table.exit_status, 0);
        EXPECT_EQ(table.out,
                  "Street Name  Page  Grid Reference  Community\n"
                  "BRóLƒ MS.    103   INS R-17        Vancouver\n");
        const Finished tsv = RunProgram({"-f", "tsv", "-c", "WV", "BARTON"}, locale);
        EXPECT_EQ(tsv.exit_status, 0);
        EXPECT_EQ(tsv.out,
                  "Street Name\tPage\tGrid Reference\tCommunity\n"
                  "BARTON PL.\t3\tAA-1¥1\tWest Vancouver\n");
        EXPECT_EQ(table.err + tsv.err, "");
    }
}

TEST(LookupCharsets, Utf8ArgumentFindsTheWindows1252Name)
{
    // The small and the capital o acute fold alike, as in the window.
    for (const char* query : {"BRó", "brÓ", "BRóLƒ"}) {
        SCOPED_TRACE(query);
        const Finished run = RunProgram({"-f", "lines", query});
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.out, "[BR\xF3L\x83 MS.] [103] [VA]\n");  // the window's bytes
        const Finished json = RunProgram({"-f", "json", query});
        EXPECT_EQ(json.out,
                  "{\"name\":\"BRóLƒ MS.\",\"page\":\"103\",\"grid\":\"INS R-17\","
                  "\"community\":\"Vancouver\",\"community_code\":\"VA\"}\n");
    }
    // Letters Windows-1252 has, but no name starts with: just no match.
    for (const char* query : {"€", "ƒ", "¥"}) {
        const Finished run = RunProgram({query});
        EXPECT_EQ(run.exit_status, 1) << query;
        EXPECT_EQ(run.err, "") << query;
    }
}

TEST(LookupCharsets, ArgumentThatIsNotValidUtf8IsAUsageError)
{
    const char* const kMessage =
        "vellarin-lookup: the street name is not valid UTF-8 text; check the terminal's "
        "character set (LANG, LC_ALL)\n";
    // A stray byte, an overlong slash, a cut-off sequence, a surrogate.
    for (const char* query : {"AB\xFF", "\xC0\xAF", "BR\xC3", "\xED\xA0\x80"}) {
        for (const char* locale : {"C.UTF-8", "C"}) {
            const Finished run = RunProgram({"HIGH", query}, locale);
            EXPECT_EQ(run.exit_status, 2) << locale;
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, kMessage);
        }
    }
}

// ---- Readers that go away, writes that fail -----------------------------------

TEST(LookupOutput, ReaderThatLeavesEarlyEndsItQuietly)
{
    // A real pipeline, with SIGPIPE as shells leave it and with it ignored.
    for (const char* trap : {"", "trap '' PIPE; "}) {
        SCOPED_TRACE(trap);
        const std::string script = std::string("set -o pipefail; ") + trap + "\"$0\" -f tsv '' | head -1";
        const program_run::Ran ran =
            program_run::RunToEnd({{"/bin/bash", "-c", script, kProgram}, EnvironmentFor("C.UTF-8")});
        ASSERT_NE(ran.exit_status, -1) << "ended by signal " << ran.signal;
        // pipefail gives the program's status: 0, or 128 + SIGPIPE.
        const int program_status = ran.exit_status;
        if (trap[0] != '\0')
            EXPECT_EQ(program_status, 0);
        else
            EXPECT_TRUE(program_status == 0 || program_status == 128 + SIGPIPE) << program_status;
        EXPECT_EQ(ran.out, "Street Name\tPage\tGrid Reference\tCommunity\n");
        EXPECT_EQ(ran.err, "");
    }
}

TEST(LookupOutput, FailedWriteGivesStatusTwoAndOneMessage)
{
    // Small output (written at the end), the whole index (written in
    // chunks), the help text.
    const std::vector<std::vector<std::string>> commands = {
        {"-f", "lines", "HIGH"}, {"-f", "tsv"}, {"-f", "json"}, {"--help"}, {"-n"}};
    for (const auto& args : commands) {
        SCOPED_TRACE(Describe(args));
        const Finished full = RunProgram(args, "C.UTF-8", Stdout::dev_full);
        EXPECT_EQ(full.exit_status, 2);
        EXPECT_EQ(full.err, "vellarin-lookup: cannot write to standard output: No space left on device\n");
        const Finished closed = RunProgram(args, "C.UTF-8", Stdout::closed);
        EXPECT_EQ(closed.exit_status, 2);
        EXPECT_EQ(closed.err, "vellarin-lookup: cannot write to standard output: Bad file descriptor\n");
    }
    // Nothing to write, nothing to fail.
    const Finished nothing = RunProgram({"-f", "lines", "ZZZZ"}, "C.UTF-8", Stdout::dev_full);
    EXPECT_EQ(nothing.exit_status, 1);
    EXPECT_EQ(nothing.err, "");
}

// ---- Near misses, where a person reads them -----------------------------------

// A pseudo-terminal for the program's standard output or error. What the
// program wrote there is read back once it has ended, each line end that the
// terminal sends as CR LF turned back into LF. It holds a few kilobytes
// until read: for messages and short tables.
class PseudoTerminal {
public:
    PseudoTerminal()
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
            ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
            return;
        }
        // Held here too, so that the terminal stays up after the program ends.
        program_side_ = open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
        EXPECT_GE(program_side_, 0) << "cannot open the terminal: " << std::strerror(errno);
    }
    ~PseudoTerminal()
    {
        if (program_side_ >= 0)
            close(program_side_);
        if (master_ >= 0)
            close(master_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    int ProgramSide() const { return program_side_; }

    // What the terminal showed. A mark written after the program ended comes
    // through behind everything it wrote: read up to it.
    std::string Shown()
    {
        const std::string mark = "<the run ended>";
        const std::string mark_line = mark + "\n";
        if (write(program_side_, mark_line.data(), mark_line.size()) != static_cast<ssize_t>(mark_line.size())) {
            ADD_FAILURE() << "cannot write to the terminal: " << std::strerror(errno);
            return std::string();
        }
        std::string shown;
        char buffer[4096];
        while (shown.find(mark + "\r\n") == std::string::npos) {
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ADD_FAILURE() << "the terminal closed before the mark: " << shown;
                return shown;
            }
            shown.append(buffer, static_cast<std::size_t>(n));
        }
        shown.erase(shown.find(mark + "\r\n"));
        std::string lines;
        for (const char c : shown) {
            if (c != '\r')
                lines += c;
        }
        return lines;
    }

private:
    int master_ = -1;
    int program_side_ = -1;
};

enum class Stream { pipe, terminal };

// Runs the program with standard output and standard error each a pipe or
// the same pseudo-terminal, in the C.UTF-8 locale.
Finished RunAt(const std::vector<std::string>& args, Stream out_to, Stream err_to)
{
    PseudoTerminal terminal;
    ProgramStart start{ProgramArgs(args), EnvironmentFor("C.UTF-8")};
    if (out_to == Stream::terminal)
        start.out = StreamTo::Descriptor(terminal.ProgramSide());
    if (err_to == Stream::terminal)
        start.err = StreamTo::Descriptor(terminal.ProgramSide());
    Finished run(program_run::RunToEnd(start));
    run.terminal = terminal.Shown();
    return run;
}

struct NearMissCase {
    std::vector<std::string> args;
    std::string out;    // standard output, the same whatever standard error is
    std::string shown;  // standard error on a terminal
};

class NearMisses : public ::testing::TestWithParam<NearMissCase> {};

// What a no-match message says without its nearest names: the lines
// before them, the last without its "; nearest:".
std::string WithoutNames(const std::string& shown)
{
    std::string kept;
    for (const std::string& line : Lines(shown)) {
        if (line.rfind("  ", 0) != 0)
            kept += line + "\n";
    }
    const std::string nearest = "; nearest:\n";
    if (kept.size() >= nearest.size() && kept.compare(kept.size() - nearest.size(), nearest.size(), nearest) == 0)
        kept.replace(kept.size() - nearest.size(), nearest.size(), "\n");
    return kept;
}

// Offered on standard error when it is a terminal; with it a pipe, nothing,
// and with --no-suggest the message without them. Standard output and the
// status stay as they were.
TEST_P(NearMisses, AreOfferedOnATerminalAndChangeNothingElse)
{
    const NearMissCase& c = GetParam();
    SCOPED_TRACE(Describe(c.args));
    const Finished at_terminal = RunAt(c.args, Stream::pipe, Stream::terminal);
    EXPECT_EQ(at_terminal.exit_status, 1);
    EXPECT_EQ(at_terminal.out, c.out);
    EXPECT_EQ(at_terminal.terminal, c.shown);

    const Finished piped = RunProgram(c.args);
    EXPECT_EQ(piped.exit_status, 1);
    EXPECT_EQ(piped.out, c.out);
    EXPECT_EQ(piped.err, "");

    std::vector<std::string> not_asked = c.args;
    not_asked.insert(not_asked.begin(), "--no-suggest");
    const Finished turned_off = RunAt(not_asked, Stream::pipe, Stream::terminal);
    EXPECT_EQ(turned_off.exit_status, 1);
    EXPECT_EQ(turned_off.out, c.out);
    EXPECT_EQ(turned_off.terminal, WithoutNames(c.shown));
}

const char kKingswayNearest[] =
    "  KINGSWAY (Burnaby, Vancouver)\n"
    "  KINGSWOOD AVE. (Whistler)\n"
    "  KINGSWOOD DR. (Langley)\n"
    "  KINGSWOOD PL. (New Westminster)\n"
    "  KINGSWOOD RD. (Port Coquitlam, Burnaby)\n";

const std::string kKingswyShown =
    std::string("vellarin-lookup: no street name starts with 'KINGSWY'; nearest:\n") + kKingswayNearest;
const std::string kSmallKingswyShown =
    std::string("vellarin-lookup: no street name starts with 'kingswy'; nearest:\n") + kKingswayNearest;
const std::string kMackenzieShown =
    "vellarin-lookup: no street name starts with 'MACKENSIE'; nearest:\n"
    "  MacKENZIE ST. (Chilliwack)\n"
    "  McKENZIE DR. (West Vancouver)\n"
    "  McKENZIE LN. (Coquitlam)\n";
const std::string kHighburyNearest = "  HIGHBURY ST. (New Westminster, Ladner)\n";

// The slips of the core's own table, through the program: the names
// nearest first, ties in index order, each with its communities in index
// order; every filter as in the search.
const NearMissCase kNearMisses[] = {
    {{"KINGSWY"}, kTsvHeader, kKingswyShown},  // a letter dropped
    // An address line: how it reads, and that --address looks it up.
    {{"-f", "lines", "1234 Kingsway, Burnaby"},
     "",
     "vellarin-lookup: no street name starts with '1234 Kingsway, Burnaby'\n"
     "read as an address: KINGSWAY in Burnaby; the number left out; --address looks it up\n"},
    // Two streets that never meet: both named, with their pages.
    {{"-A", "-f", "json", "Kingsway / Abbey Ave, Burnaby"},
     "",
     "vellarin-lookup: read as an address: KINGSWAY (page 48) and ABBEY AVE. (page 28) in Burnaby, which never "
     "meet\n"},
    {{"-f", "lines", "kingswy"}, "", kSmallKingswyShown},
    {{"-f", "json", "KINGSWY"}, "", kKingswyShown},
    {{"-f", "table", "KINGSWY"}, "", kKingswyShown},
    {{"--no-header", "KINGSWY"}, "", kKingswyShown},
    {{"-n", "KINGSWY"}, "0\n", kKingswyShown},     // counting too
    {{"MACKENSIE"}, kTsvHeader, kMackenzieShown},  // S for Z, case ignored
    {{"-f", "lines", "HIGHHBURY"},
     "",
     ("vellarin-lookup: no street name starts with 'HIGHHBURY'; nearest:\n" + kHighburyNearest)},
    {{"-f", "lines", "HIGHBRUY"},
     "",
     ("vellarin-lookup: no street name starts with 'HIGHBRUY'; nearest:\n" + kHighburyNearest)},
    {{"-f", "lines", "THE", "HIHG"},  // after the article
     "",
     "vellarin-lookup: no street name starts with 'THE HIHG'; nearest:\n  THE HIGH ST. (New Westminster)\n"},
    {{"-f", "lines", "-d", "E", "HASTINGZ"},  // a letter changed, with a direction
     "",
     "vellarin-lookup: no street name starts with 'HASTINGZ' (direction E); nearest:\n  HASTINGS ST. E (Burnaby)\n"},
    {{"-f", "lines", "-t", "way", "KINGSWY"},
     "",
     "vellarin-lookup: no street name starts with 'KINGSWY' (type WAY); nearest:\n"
     "  KINGSWAY (Burnaby, Vancouver)\n"
     "  KINGSWOOD WY. (Fraser Valley Dist.)\n"},
    {{"-f", "lines", "-c", "Vanc", "KINGSWY"},
     "",
     "vellarin-lookup: no street name starts with 'KINGSWY' (in Vancouver); nearest:\n"
     "  KINGSWAY (Vancouver)\n"
     "  KINGSWOOD ST. (Vancouver)\n"
     "  KINGSLEY PL. (Vancouver)\n"},
    // Two communities: Whistler's KINGSWOOD AVE. and KINGSTONE RD. (one
    // and two slips) and Langley's KINGSWOOD DR. (one), nearest first.
    {{"-f", "lines", "-c", "WH", "-c", "LN", "KINGSWY"},
     "",
     "vellarin-lookup: no street name starts with 'KINGSWY' (in Whistler or Langley); nearest:\n"
     "  KINGSWOOD AVE. (Whistler)\n"
     "  KINGSWOOD DR. (Langley)\n"
     "  KINGSTONE RD. (Whistler)\n"},
    {{"-f", "lines", "-a", "HASTNGS", "ST"},
     "",
     "vellarin-lookup: no street name has a word starting with 'HASTNGS ST'; nearest:\n"
     "  EAST HASTINGS ST. (Surrey)\n"
     "  HASTINGS ST. E (Burnaby)\n"
     "  EAST HASTINGS CT. (Port Moody)\n"
     "  EAST HASTINGS TR. (N. Vancouver Dist.)\n"},
    // Index text to the terminal's character set, query and names alike.
    {{"-f", "lines", "BROL\xC6\x92"},
     "",
     "vellarin-lookup: no street name starts with 'BROL\xC6\x92'; nearest:\n"
     "  BR\xC3\xB3L\xC6\x92 MS. (Vancouver)\n"
     "  BOLAND CHASE (Richmond)\n"
     "  BOLIVAR CR.. (Surrey)\n"
     "  BOLTON AVE. (Coquitlam)\n"
     "  BOLTON CR. (Vancouver)\n"},
};

INSTANTIATE_TEST_SUITE_P(StandInSlips, NearMisses, ::testing::ValuesIn(kNearMisses));

// A search that found nothing is always answered at a terminal: what was
// looked for with its filters; when the filters hid the name, where it is
// and which filter hid it; and the nearest names the filters let through.
const NearMissCase kNoMatches[] = {
    // Nothing near, and too short to have slips: the first line alone.
    {{"zzzz"}, kTsvHeader, "vellarin-lookup: no street name starts with 'zzzz'\n"},
    {{"-f", "lines", "KX"}, "", "vellarin-lookup: no street name starts with 'KX'\n"},
    {{"-f", "lines", "-c", "HHS", "KINGSWY"},
     "",
     "vellarin-lookup: no street name starts with 'KINGSWY' (in Harrison Hot Springs)\n"},
    // The type hid the one name; the nearest names of that type.
    {{"-f", "lines", "-t", "ave", "kingsway"},
     "",
     "vellarin-lookup: no street name starts with 'kingsway' (type AVENUE)\n"
     "KINGSWAY is in Burnaby and Vancouver; none is an AVENUE; nearest:\n"
     "  KINGSLEY AVE. (Burnaby)\n"
     "  KINGSWOOD AVE. (Whistler)\n"},
    // The community hid three names; nothing near in Burnaby.
    {{"-f", "lines", "-c", "Burnaby", "broadway"},
     "",
     "vellarin-lookup: no street name starts with 'broadway' (in Burnaby)\n"
     "3 street names start with 'broadway', in Port Moody and Vancouver; none is in Burnaby\n"},
    {{"-n", "-c", "WH", "-c", "LN", "kingsway"},
     "0\n",
     "vellarin-lookup: no street name starts with 'kingsway' (in Whistler or Langley)\n"
     "KINGSWAY is in Burnaby and Vancouver; none is in Whistler or Langley; nearest:\n"
     "  KINGSWOOD AVE. (Whistler)\n"
     "  KINGSWOOD DR. (Langley)\n"},
    // The direction hid it; the community did not.
    {{"-f", "lines", "-d", "N", "-c", "BU", "hastings"},
     "",
     "vellarin-lookup: no street name starts with 'hastings' (direction N, in Burnaby)\n"
     "HASTINGS ST. E is in Burnaby; none has the direction N\n"},
    // Two filters each hid it.
    {{"-f", "json", "-t", "ave", "-c", "WH", "kingsway"},
     "",
     "vellarin-lookup: no street name starts with 'kingsway' (type AVENUE, in Whistler)\n"
     "KINGSWAY is in Burnaby and Vancouver; none is an AVENUE and none is in Whistler; nearest:\n"
     "  KINGSWOOD AVE. (Whistler)\n"},
    // Each filter lets some through, the two together none; past four
    // communities, how many more.
    {{"-f", "lines", "-t", "st", "-c", "BU", "high"},
     "",
     "vellarin-lookup: no street name starts with 'high' (type STREET, in Burnaby)\n"
     "17 street names start with 'high', in N. Vancouver Dist., Richmond, West Vancouver, Vancouver and 13 more; "
     "none is a STREET in Burnaby\n"},
    // A later word of the name.
    {{"-f", "lines", "-a", "-c", "BU", "recreation"},
     "",
     "vellarin-lookup: no street name has a word starting with 'recreation' (in Burnaby)\n"
     "CYPRESS BOWL RECREATION RD. is in West Vancouver; none is in Burnaby\n"},
    // The name in the terminal's character set.
    {{"-f", "lines", "-c", "BU", "BR\xC3\x93L"},
     "",
     "vellarin-lookup: no street name starts with 'BR\xC3\x93L' (in Burnaby)\n"
     "BR\xC3\xB3L\xC6\x92 MS. is in Vancouver; none is in Burnaby\n"},
    // No street name asked for: the filters alone found nothing.
    {{"-f", "lines", "-c", "bu", "-t", "lane", "-d", "N"},
     "",
     "vellarin-lookup: no street found (type LANE, direction N, in Burnaby)\n"},
};

INSTANTIATE_TEST_SUITE_P(StandInNoMatch, NearMisses, ::testing::ValuesIn(kNoMatches));

// Only what a person reads gets them, and only when nothing matched.
TEST(LookupNearMisses, StandInOnlyOnATerminalStandardErrorWhenNothingMatched)
{
    // Standard output a terminal, standard error a pipe: a person may not
    // see standard error, so nothing; the empty table shows nothing either.
    const Finished output_at_terminal = RunAt({"KINGSWY"}, Stream::terminal, Stream::pipe);
    EXPECT_EQ(output_at_terminal.exit_status, 1);
    EXPECT_EQ(output_at_terminal.err, "");
    EXPECT_EQ(output_at_terminal.terminal, "");

    // Both on the one terminal: the output first, then the names.
    const Finished both = RunAt({"-f", "tsv", "KINGSWY"}, Stream::terminal, Stream::terminal);
    EXPECT_EQ(both.exit_status, 1);
    EXPECT_EQ(both.terminal, kTsvHeader + kKingswyShown);

    // Something matched: nothing to say, also with --count.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"-f", "lines", "KINGSWAY"}, {"-n", "-c", "BU", "KINGSWAY"}}) {
        SCOPED_TRACE(Describe(args));
        const Finished run = RunAt(args, Stream::pipe, Stream::terminal);
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.terminal, "");
    }

    // A query the index cannot hold, and a usage error: their message alone.
    const Finished unheld = RunAt({"KINGSW\xD0\x96"}, Stream::pipe, Stream::terminal);
    EXPECT_EQ(unheld.exit_status, 2);
    EXPECT_EQ(unheld.terminal, "vellarin-lookup: the street index holds no names with '\xD0\x96'\n");
    const Finished ambiguous = RunAt({"-c", "Port", "KINGSWY"}, Stream::pipe, Stream::terminal);
    EXPECT_EQ(ambiguous.exit_status, 2);
    EXPECT_EQ(ambiguous.terminal,
              "vellarin-lookup: community 'Port' is ambiguous (Port Coquitlam, Port Moody); see --list-communities\n");
}

// ---- A word anywhere in the name -------------------------------------------------

INSTANTIATE_TEST_SUITE_P(
    StandInAnyWord, LookupCases,
    ::testing::Values(
        // The second word, and the first as the normal search; index order.
        Case{{"-f", "lines", "--anywhere", "HASTINGS"},
             0,
             "[EAST HASTINGS AVE.] [103] [VA]\n"
             "[EAST HASTINGS AVE.] [132] [WR]\n"
             "[EAST HASTINGS CR.] [44] [CO]\n"
             "[EAST HASTINGS CT.] [35] [PM]\n"
             "[EAST HASTINGS DR.] [34] [BU]\n"
             "[EAST HASTINGS PL.] [52] [P.Me]\n"
             "[EAST HASTINGS RD.] [120] [SU]\n"
             "[EAST HASTINGS ST.] [129] [SU]\n"
             "[EAST HASTINGS TR.] [5] [NVD]\n"
             "[HASTINGS ST. E] [28] [BU]\n"},
        Case{{"-n", "HASTINGS"}, 0, "1\n"}, Case{{"-n", "-a", "HASTINGS"}, 0, "10\n"},
        // A query over two words, over three (case ignored), and one that starts
        // inside a word.
        Case{{"-f", "lines", "-a", "--", "HASTINGS ST"},
             0,
             "[EAST HASTINGS ST.] [129] [SU]\n[HASTINGS ST. E] [28] [BU]\n"},
        Case{{"-f", "lines", "-a", "hastings", "st.", "e"}, 0, "[HASTINGS ST. E] [28] [BU]\n"},
        Case{{"-f", "lines", "-a", "ASTINGS"}, 1, ""},
        // The third word; a word after an apostrophe's word.
        Case{{"-f", "lines", "-a", "recreation"}, 0, "[CYPRESS BOWL RECREATION RD.] [6] [WV]\n"},
        Case{{"-f", "lines", "-a", "GEORGE"}, 0, "[ST. GEORGE'S AVE.] [12] [NVC]\n"},
        // A word that is also a street type is a word like any other.
        Case{{"-f", "lines", "-a", "-c", "BE", "ST"},
             0,
             "[MOSSHOLME ST.] [26] [BE]\n[QUEENMERE ST.] [28] [BE]\n[STRACHAN DR.] [28] [BE]\n"
             "[TAMARIND ST.] [26] [BE]\n[WILLOWFIELD ST.] [24] [BE]\n"},
        // Every filter as in the normal search.
        Case{{"-f", "lines", "-a", "-d", "E", "HASTINGS"}, 0, "[HASTINGS ST. E] [28] [BU]\n"},
        Case{{"-f", "lines", "-a", "-t", "st", "HASTINGS"},
             0,
             "[EAST HASTINGS ST.] [129] [SU]\n[HASTINGS ST. E] [28] [BU]\n"},
        Case{{"-f", "lines", "-a", "-c", "SU", "-c", "BU", "HASTINGS"},
             0,
             "[EAST HASTINGS DR.] [34] [BU]\n[EAST HASTINGS RD.] [120] [SU]\n[EAST HASTINGS ST.] [129] [SU]\n"
             "[HASTINGS ST. E] [28] [BU]\n"},
        Case{{"-f", "tsv", "-a", "-c", "Surrey", "-t", "ave", "GEORGE"}, 1, kTsvHeader}));

// ---- Look-ups from a file ------------------------------------------------------------

// A file of street names of the test's own, removed at its end.
class QueryFile {
public:
    explicit QueryFile(const std::string& bytes, const std::string& suffix = ".txt")
    {
        std::string pattern = testing::TempDir() + "vellarin-queries-XXXXXX" + suffix;
        const int fd = mkstemps(&pattern[0], static_cast<int>(suffix.size()));
        if (fd < 0) {
            ADD_FAILURE() << "cannot make a temporary file: " << std::strerror(errno);
            return;
        }
        path_ = pattern;
        const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        EXPECT_TRUE(written) << "cannot write " << path_;
        close(fd);
    }
    ~QueryFile()
    {
        if (!path_.empty())
            unlink(path_.c_str());
    }
    QueryFile(const QueryFile&) = delete;
    QueryFile& operator=(const QueryFile&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The messages of a look-up of a file, with "@" standing for the file's name
// as they give it.
std::string NamingTheFile(const std::string& messages, const std::string& shown)
{
    std::string out;
    for (const char c : messages) {
        if (c == '@')
            out += shown;
        else
            out += c;
    }
    return out;
}

// The program with `args`, its standard input read from `input`.
Finished RunWithInput(const std::vector<std::string>& args, const std::string& input)
{
    ProgramStart start{ProgramArgs(args), EnvironmentFor("C.UTF-8")};
    start.in = StreamTo::File(input, O_RDONLY);
    return Finished(program_run::RunToEnd(start));
}

struct BatchCase {
    const char* what;
    std::string lines;              // the file
    std::vector<std::string> args;  // besides --file
    int status;
    std::string out;
    std::string err;  // "@" stands for the file's name
};

void PrintTo(const BatchCase& c, std::ostream* out) { *out << c.what; }

class BatchCases : public ::testing::TestWithParam<BatchCase> {};

// The same from a file named on the command line and from standard input.
TEST_P(BatchCases, FromAFileAndFromStandardInput)
{
    const BatchCase& c = GetParam();
    SCOPED_TRACE(c.what);
    const QueryFile file(c.lines);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--file", file.path()});
    const Finished named = RunProgram(args);
    EXPECT_EQ(named.exit_status, c.status);
    EXPECT_EQ(named.out, c.out);
    EXPECT_EQ(named.err, NamingTheFile(c.err, file.path()));

    args.back() = "-";
    const Finished piped = RunWithInput(args, file.path());
    EXPECT_EQ(piped.exit_status, c.status);
    EXPECT_EQ(piped.out, c.out);
    EXPECT_EQ(piped.err, NamingTheFile(c.err, "(standard input)"));
}

const char kBatchTsvHeader[] = "Query\tStreet Name\tPage\tGrid Reference\tCommunity\tReason\n";
// HIGH, a miss and highbury with type STREET in New Westminster.
const char kBatchLines[] = "HIGH\nZZZZ\nhighbury\n";
const std::vector<std::string> kStreetsOfNw = {"-t", "st", "-c", "NW"};
// Off a terminal, what was looked for, with its filters, and no more.
const char kZzzzMissed[] =
    "vellarin-lookup: @:2: no street name starts with 'ZZZZ' (type STREET, in New Westminster)\n";
// Its row: the query, empty result cells and why.
const char kZzzzRow[] = "ZZZZ\t\t\t\t\tno street name starts with 'ZZZZ' (type STREET, in New Westminster)\n";
// The row of an empty line.
const char kEmptyRow[] = "\t\t\t\t\tthe line is empty\n";
const char kEmptyJson[] =
    "{\"query\":\"\",\"name\":\"\",\"page\":\"\",\"grid\":\"\",\"community\":\"\","
    "\"community_code\":\"\",\"reason\":\"the line is empty\"}\n";

INSTANTIATE_TEST_SUITE_P(
    StandInTagged, BatchCases,
    ::testing::Values(
        // Every line has its rows, a miss one that says why.
        BatchCase{"tsv, the default into a pipe", kBatchLines, kStreetsOfNw, 0,
                  std::string(kBatchTsvHeader) +
                      "HIGH\tHIGHBURY ST.\t57,58,59\tC-58\tNew Westminster\t\n"
                      "HIGH\tTHE HIGH ST.\t50,51,52,53\tN-11\tNew Westminster\t\n" +
                      kZzzzRow + "highbury\tHIGHBURY ST.\t57,58,59\tC-58\tNew Westminster\t\n",
                  kZzzzMissed},
        BatchCase{"tsv without its header",
                  kBatchLines,
                  {"--no-header", "-t", "st", "-c", "NW"},
                  0,
                  std::string("HIGH\tHIGHBURY ST.\t57,58,59\tC-58\tNew Westminster\t\n"
                              "HIGH\tTHE HIGH ST.\t50,51,52,53\tN-11\tNew Westminster\t\n") +
                      kZzzzRow + "highbury\tHIGHBURY ST.\t57,58,59\tC-58\tNew Westminster\t\n",
                  kZzzzMissed},
        BatchCase{"JSON Lines",
                  kBatchLines,
                  {"-f", "json", "-t", "st", "-c", "NW"},
                  0,
                  "{\"query\":\"HIGH\",\"name\":\"HIGHBURY ST.\",\"page\":\"57,58,59\",\"grid\":\"C-58\","
                  "\"community\":\"New Westminster\",\"community_code\":\"NW\",\"reason\":\"\"}\n"
                  "{\"query\":\"HIGH\",\"name\":\"THE HIGH ST.\",\"page\":\"50,51,52,53\",\"grid\":\"N-11\","
                  "\"community\":\"New Westminster\",\"community_code\":\"NW\",\"reason\":\"\"}\n"
                  "{\"query\":\"ZZZZ\",\"name\":\"\",\"page\":\"\",\"grid\":\"\",\"community\":\"\","
                  "\"community_code\":\"\",\"reason\":\"no street name starts with 'ZZZZ' (type STREET, in New "
                  "Westminster)\"}\n"
                  "{\"query\":\"highbury\",\"name\":\"HIGHBURY ST.\",\"page\":\"57,58,59\",\"grid\":\"C-58\","
                  "\"community\":\"New Westminster\",\"community_code\":\"NW\",\"reason\":\"\"}\n",
                  kZzzzMissed},
        // Each query's rows a table of its own, a miss's too; a line ends at
        // its last cell that is not empty.
        BatchCase{
            "table",
            kBatchLines,
            {"-f", "table", "-t", "st", "-c", "NW"},
            0,
            "Query  Street Name   Page         Grid Reference  Community        Reason\n"
            "HIGH   HIGHBURY ST.  57,58,59     C-58            New Westminster\n"
            "HIGH   THE HIGH ST.  50,51,52,53  N-11            New Westminster\n"
            "\n"
            "Query  Street Name  Page  Grid Reference  Community  Reason\n"
            "ZZZZ                                                 no street name starts with 'ZZZZ' (type STREET, "
            "in New Westminster)\n"
            "\n"
            "Query     Street Name   Page      Grid Reference  Community        Reason\n"
            "highbury  HIGHBURY ST.  57,58,59  C-58            New Westminster\n",
            kZzzzMissed},
        BatchCase{"table without its header",
                  kBatchLines,
                  {"-f", "table", "--no-header", "-t", "st", "-c", "NW"},
                  0,
                  "HIGH  HIGHBURY ST.  57,58,59     C-58  New Westminster\n"
                  "HIGH  THE HIGH ST.  50,51,52,53  N-11  New Westminster\n"
                  "ZZZZ          no street name starts with 'ZZZZ' (type STREET, in New Westminster)\n"
                  "highbury  HIGHBURY ST.  57,58,59  C-58  New Westminster\n",
                  kZzzzMissed},
        // The window's own lines, untagged.
        BatchCase{"lines",
                  kBatchLines,
                  {"-f", "lines", "-t", "st", "-c", "NW"},
                  0,
                  "[HIGHBURY ST.] [57,58,59] [NW]\n[THE HIGH ST.] [50,51,52,53] [NW]\n[HIGHBURY ST.] [57,58,59] [NW]\n",
                  kZzzzMissed},
        BatchCase{"each query's count",
                  kBatchLines,
                  {"--count", "-t", "st", "-c", "NW"},
                  0,
                  "HIGH\t2\nZZZZ\t0\nhighbury\t1\n",
                  kZzzzMissed},
        BatchCase{"a word anywhere",
                  "hastings st\n",
                  {"-a"},
                  0,
                  std::string(kBatchTsvHeader) + "hastings st\tEAST HASTINGS ST.\t129\tZ,A-45,46\tSurrey\t\n"
                                                 "hastings st\tHASTINGS ST. E\t28\tX-30\tBurnaby\t\n",
                  ""},
        BatchCase{
            "letters beyond ASCII",
            "BR\xC3\xB3\n",
            {"-f", "json"},
            0,
            "{\"query\":\"BR\xC3\xB3\",\"name\":\"BR\xC3\xB3L\xC6\x92 MS.\",\"page\":\"103\",\"grid\":\"INS R-17\","
            "\"community\":\"Vancouver\",\"community_code\":\"VA\",\"reason\":\"\"}\n",
            ""},
        // Blanks before a name, line ends (CR LF too) and lines of blanks go;
        // the line numbers stay those of the file, and the last line needs no
        // line feed.
        // An empty line keeps its row too, so that the sheet lines up with
        // the file, with nothing said on standard error.
        BatchCase{"stray whitespace and empty lines", "\n  highbury\r\n \t \nZZZZ\r\nTHE HIGH", kStreetsOfNw, 0,
                  std::string(kBatchTsvHeader) + kEmptyRow +
                      "highbury\tHIGHBURY ST.\t57,58,59\tC-58\tNew Westminster\t\n" + kEmptyRow +
                      "ZZZZ\t\t\t\t\tno street name starts with 'ZZZZ' (type STREET, in New Westminster)\n" +
                      "THE HIGH\tTHE HIGH ST.\t50,51,52,53\tN-11\tNew Westminster\t\n",
                  "vellarin-lookup: @:4: no street name starts with 'ZZZZ' (type STREET, in New Westminster)\n"},
        BatchCase{"the mark of a UTF-8 file", "\xEF\xBB\xBFhighbury\n", kStreetsOfNw, 0,
                  std::string(kBatchTsvHeader) + "highbury\tHIGHBURY ST.\t57,58,59\tC-58\tNew Westminster\t\n", ""},
        // Nothing matched: status 1, every query named, and every one has its row.
        BatchCase{"every query missed",
                  "ZZZZ\nQQQQ\n",
                  {},
                  1,
                  std::string(kBatchTsvHeader) + "ZZZZ\t\t\t\t\tno street name starts with 'ZZZZ'\n" +
                      "QQQQ\t\t\t\t\tno street name starts with 'QQQQ'\n",
                  "vellarin-lookup: @:1: no street name starts with 'ZZZZ'\n"
                  "vellarin-lookup: @:2: no street name starts with 'QQQQ'\n"},
        // The reason is what a terminal is told, on one line, off a terminal
        // too: the filter that hid the name, where it is and the nearest
        // names, unless --no-suggest leaves them out.
        BatchCase{"why a miss found nothing",
                  "kingsway\n",
                  {"-t", "ave"},
                  1,
                  std::string(kBatchTsvHeader) +
                      "kingsway\t\t\t\t\tno street name starts with 'kingsway' (type AVENUE); KINGSWAY is in "
                      "Burnaby and Vancouver; none is an AVENUE; nearest: KINGSLEY AVE. (Burnaby), KINGSWOOD AVE. "
                      "(Whistler)\n",
                  "vellarin-lookup: @:1: no street name starts with 'kingsway' (type AVENUE)\n"},
        BatchCase{"why, without the nearest names",
                  "kingsway\n",
                  {"-t", "ave", "--no-suggest", "-f", "json"},
                  1,
                  "{\"query\":\"kingsway\",\"name\":\"\",\"page\":\"\",\"grid\":\"\",\"community\":\"\","
                  "\"community_code\":\"\",\"reason\":\"no street name starts with 'kingsway' (type AVENUE); "
                  "KINGSWAY is in Burnaby and Vancouver; none is an AVENUE\"}\n",
                  "vellarin-lookup: @:1: no street name starts with 'kingsway' (type AVENUE)\n"},
        BatchCase{"an empty file", "", {}, 1, kBatchTsvHeader, ""},
        BatchCase{"only blank lines",
                  "\n \n\t\r\n",
                  {"-f", "json"},
                  1,
                  std::string(kEmptyJson) + kEmptyJson + kEmptyJson,
                  ""}));

const std::string kHighburyRow =
    std::string(kBatchTsvHeader) + "highbury\tHIGHBURY ST.\t57,58,59\tC-58\tNew Westminster\t\n";
// A line's row before it: the text said back, a character the index lacks
// as '?', and why.
std::string WithRowBefore(const std::string& rows, const std::string& query, const std::string& reason)
{
    const std::size_t header = std::strlen(kBatchTsvHeader);
    return rows.substr(0, header) + query + "\t\t\t\t\t" + reason + "\n" + rows.substr(header);
}
const char kNotUtf8[] = "the street name is not valid UTF-8 text; check the terminal's character set (LANG, LC_ALL)";
const char kTooLong[] = "the line is longer than 4096 bytes, far longer than any street name";

// A line that cannot be a street name keeps its row, which says why, gets a
// message naming it, and the rest is still looked up; the status is 2, as
// for grep -f after an error.
INSTANTIATE_TEST_SUITE_P(
    StandInBadLines, BatchCases,
    ::testing::Values(
        BatchCase{"not UTF-8", "A\xFF\nhighbury\n", kStreetsOfNw, 2, WithRowBefore(kHighburyRow, "A?", kNotUtf8),
                  "vellarin-lookup: @:1: the street name is not valid UTF-8 text; check the terminal's character set "
                  "(LANG, LC_ALL)\n"},
        BatchCase{"a letter the index cannot hold", "ST\xD0\x96\nhighbury\n", kStreetsOfNw, 2,
                  WithRowBefore(kHighburyRow, "ST?", "the street index holds no names with <U+0416>"),
                  "vellarin-lookup: @:1: the street index holds no names with '\xD0\x96'\n"},
        BatchCase{"a NUL byte", std::string("HIGH\0BURY\nhighbury\n", 19), kStreetsOfNw, 2,
                  WithRowBefore(kHighburyRow, "",
                                "the line holds a NUL byte, which no text has (is the file UTF-16? save it as UTF-8)"),
                  "vellarin-lookup: @:1: the line holds a NUL byte, which no text has (is the file UTF-16? save it "
                  "as UTF-8)\n"},
        BatchCase{"a line of a megabyte", std::string(std::size_t{1} << 20, 'H') + "\nhighbury\n", kStreetsOfNw, 2,
                  WithRowBefore(kHighburyRow, "", kTooLong),
                  "vellarin-lookup: @:1: the line is longer than 4096 bytes, far longer than any street name\n"},
        // The longest line kept, blanks and all, and one byte more.
        BatchCase{"the longest line", std::string(4088, ' ') + "highbury\n", kStreetsOfNw, 0, kHighburyRow, ""},
        BatchCase{"one byte longer", std::string(4089, ' ') + "highbury\nhighbury", kStreetsOfNw, 2,
                  WithRowBefore(kHighburyRow, "", kTooLong),
                  "vellarin-lookup: @:1: the line is longer than 4096 bytes, far longer than any street name\n"},
        BatchCase{"bad lines only",
                  "A\xFF\n",
                  {},
                  2,
                  std::string(kBatchTsvHeader) + "A?\t\t\t\t\t" + kNotUtf8 + "\n",
                  "vellarin-lookup: @:1: the street name is not valid UTF-8 text; check the terminal's character set "
                  "(LANG, LC_ALL)\n"},
        BatchCase{"a bad line, a miss and a match", "ZZZZ\nA\xFF\nhighbury\n", kStreetsOfNw, 2,
                  std::string(kBatchTsvHeader) + kZzzzRow + "A?\t\t\t\t\t" + kNotUtf8 + "\n" +
                      "highbury\tHIGHBURY ST.\t57,58,59\tC-58\tNew Westminster\t\n",
                  "vellarin-lookup: @:1: no street name starts with 'ZZZZ' (type STREET, in New Westminster)\n"
                  "vellarin-lookup: @:2: the street name is not valid UTF-8 text; check the terminal's character set "
                  "(LANG, LC_ALL)\n"}));

// Files that cannot be read are named with the system's reason; the files
// given with them are still looked up, in turn, each line named by its own
// file.
TEST(LookupFiles, StandInFilesThatCannotBeReadAreNamedAndTheOthersStillLookedUp)
{
    const QueryFile first("highbury\nZZZZ\n");
    const QueryFile second("QQQQ\nTHE HIGH\n");
    const std::string missing = testing::TempDir() + "vellarin-no-such-file.txt";
    const std::string folder = testing::TempDir();
    const Finished run = RunProgram(
        {"-t", "st", "-c", "NW", "--file", first.path(), "--file", missing, "--file", folder, "--file", second.path()});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.out, kHighburyRow + kZzzzRow +
                           "QQQQ\t\t\t\t\tno street name starts with 'QQQQ' (type STREET, in New Westminster)\n" +
                           "THE HIGH\tTHE HIGH ST.\t50,51,52,53\tN-11\tNew Westminster\t\n");
    EXPECT_EQ(run.err, "vellarin-lookup: " + first.path() +
                           ":2: no street name starts with 'ZZZZ' (type STREET, in New Westminster)\n" +
                           "vellarin-lookup: cannot read " + missing + ": No such file or directory\n" +
                           "vellarin-lookup: cannot read " + folder + ": Is a directory\n" + "vellarin-lookup: " +
                           second.path() + ":1: no street name starts with 'QQQQ' (type STREET, in New Westminster)\n");

    // No standard input at all.
    ProgramStart start{ProgramArgs({"--file", "-"}), EnvironmentFor("C.UTF-8")};
    start.in = StreamTo::Closed();
    const Finished closed(program_run::RunToEnd(start));
    EXPECT_EQ(closed.exit_status, 2);
    EXPECT_EQ(closed.out, kBatchTsvHeader);
    EXPECT_EQ(closed.err, "vellarin-lookup: cannot read (standard input): Bad file descriptor\n");
}

// On a terminal a miss comes with why and the nearest names, as a miss on
// the command line does; --no-suggest leaves the names out.
TEST(LookupFiles, StandInAMissOffersTheNearestNamesOnATerminal)
{
    const QueryFile file("KINGSWY\nhighbury\n");
    const Finished at_terminal = RunAt({"--file", file.path(), "-f", "lines"}, Stream::pipe, Stream::terminal);
    EXPECT_EQ(at_terminal.exit_status, 0);
    EXPECT_EQ(at_terminal.out, "[HIGHBURY ST.] [57,58,59] [NW]\n[HIGHBURY ST.] [92] [LA]\n");
    EXPECT_EQ(at_terminal.terminal, "vellarin-lookup: " + file.path() +
                                        ":1: no street name starts with 'KINGSWY'; nearest:\n" + kKingswayNearest);
    // Why: the filter that hid the name, and where the name is.
    const QueryFile hidden("kingsway\n");
    const Finished explained = RunAt({"-t", "ave", "--file", hidden.path()}, Stream::pipe, Stream::terminal);
    EXPECT_EQ(explained.exit_status, 1);
    EXPECT_EQ(explained.terminal, "vellarin-lookup: " + hidden.path() +
                                      ":1: no street name starts with 'kingsway' (type AVENUE)\n"
                                      "KINGSWAY is in Burnaby and Vancouver; none is an AVENUE; nearest:\n"
                                      "  KINGSLEY AVE. (Burnaby)\n"
                                      "  KINGSWOOD AVE. (Whistler)\n");
    const Finished turned_off =
        RunAt({"--no-suggest", "--file", file.path(), "-f", "lines"}, Stream::pipe, Stream::terminal);
    EXPECT_EQ(turned_off.terminal, "vellarin-lookup: " + file.path() + ":1: no street name starts with 'KINGSWY'\n");

    // Output and messages on the one terminal come in order.
    const Finished both =
        RunAt({"--file", file.path(), "--no-suggest", "-f", "tsv", "-c", "NW"}, Stream::terminal, Stream::terminal);
    EXPECT_EQ(both.terminal, std::string(kBatchTsvHeader) +
                                 "KINGSWY\t\t\t\t\tno street name starts with 'KINGSWY' (in New Westminster)\n" +
                                 "vellarin-lookup: " + file.path() +
                                 ":1: no street name starts with 'KINGSWY' (in New Westminster)\n" +
                                 "highbury\tHIGHBURY ST.\t57,58,59\tC-58\tNew Westminster\t\n");
}

// The environment with fail_at_close preloaded: a file whose name ends in
// ".fails-at-close" reports a full disk when it is closed.
std::vector<std::string> FailingAtClose()
{
    std::vector<std::string> env = EnvironmentFor("C.UTF-8");
    env.push_back(std::string("LD_PRELOAD=") + FAIL_AT_CLOSE);
    // A sanitizer's library wants to come first; this one must.
    const std::string asan = "ASAN_OPTIONS=";
    const auto options =
        std::find_if(env.begin(), env.end(), [&asan](const std::string& entry) { return entry.rfind(asan, 0) == 0; });
    if (options == env.end())
        env.push_back(asan + "verify_asan_link_order=0");
    else
        *options += ":verify_asan_link_order=0";
    return env;
}

// A write that fails, at once or only when the file is closed, gives one
// message and status 2, with the names from the command line or a file.
TEST(LookupFiles, StandInWritesThatFailGiveStatusTwoAndOneMessage)
{
    const QueryFile queries("highbury\n");
    const QueryFile fails_at_close("", ".fails-at-close");
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"highbury"}, {"--file", queries.path()}, {"-n", "highbury"}}) {
        SCOPED_TRACE(Describe(args));
        const Finished full = RunProgram(args, "C.UTF-8", Stdout::dev_full);
        EXPECT_EQ(full.exit_status, 2);
        EXPECT_EQ(full.err, "vellarin-lookup: cannot write to standard output: No space left on device\n");

        ProgramStart start{ProgramArgs(args), FailingAtClose()};
        start.out = StreamTo::File(fails_at_close.path(), O_WRONLY | O_TRUNC);
        const Finished at_close(program_run::RunToEnd(start));
        EXPECT_EQ(at_close.exit_status, 2);
        EXPECT_EQ(at_close.err, "vellarin-lookup: cannot write to standard output: No space left on device\n");
        EXPECT_FALSE(program_run::ReadFile(fails_at_close.path()).empty()) << "the output was written";
    }
    // The same file closed without a mark: all is well.
    ProgramStart start{ProgramArgs({"-t", "st", "-c", "NW", "--file", queries.path()}), FailingAtClose()};
    start.out = StreamTo::File(queries.path() + ".out", O_WRONLY | O_CREAT | O_TRUNC);
    const Finished fine(program_run::RunToEnd(start));
    EXPECT_EQ(fine.exit_status, 0);
    EXPECT_EQ(fine.err, "");
    EXPECT_EQ(program_run::ReadFile(queries.path() + ".out"), kHighburyRow);
    unlink((queries.path() + ".out").c_str());
}

// A reader that leaves early ends the look-up quietly, however many names
// are left.
TEST(LookupFiles, AReaderThatLeavesEarlyEndsItQuietly)
{
    std::string names;
    for (int i = 0; i < 2000; ++i)
        names += "HIGH\n";
    const QueryFile file(names);
    const std::string script = "set -o pipefail; trap '' PIPE; \"$0\" --file \"$1\" | head -1";
    const program_run::Ran ran =
        program_run::RunToEnd({{"/bin/bash", "-c", script, kProgram, file.path()}, EnvironmentFor("C.UTF-8")});
    EXPECT_EQ(ran.exit_status, 0);
    EXPECT_EQ(ran.out, kBatchTsvHeader);
    EXPECT_EQ(ran.err, "");
}

}  // namespace
