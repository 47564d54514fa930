// The pieces of vellarin-lookup that the shipped index cannot reach through
// the program: text the index does not hold today, other character sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "lookup_args.h"
#include "lookup_formats.h"
#include "lookup_text.h"
#include "query_lines.h"
#include "table_helpers.h"

namespace {

using lookup::IndexText;
using lookup::IndexTextDecoder;

TEST(LookupJson, EscapesQuotesBackslashesAndControlBytes)
{
    const IndexTextDecoder utf8("UTF-8");
    struct Case {
        const char* index_text;
        const char* json;
    } const cases[] = {
        {"O'BRIEN \"THE\" ST.", "O'BRIEN \\\"THE\\\" ST."},
        {"A\\B", "A\\\\B"},
        {"TAB\tLF\nCR\rBS\bFF\f", "TAB\\tLF\\nCR\\rBS\\bFF\\f"},
        {"\x01\x1F\x7F", "\\u0001\\u001f\x7F"},
        {"BR\xF3L\x83", "BRóLƒ"},
        {"\x80\x99", "€™"},
    };
    for (const Case& c : cases) {
        std::string out;
        lookup::AppendJsonString(out, c.index_text, utf8);
        EXPECT_EQ(out, c.json) << c.index_text;
    }
}

TEST(LookupJson, RecordCarriesTheCommunityNameAndCode)
{
    const StreetRecord known{"ABBEY AVE.", "BU", "28", "N-17"};
    const StreetRecord unknown{"X ST.", "bu", "1", "A-1"};  // codes are matched exactly, as in the window
    const IndexTextDecoder utf8("UTF-8");
    std::string out;
    const lookup::JsonLines json(lookup::ResultColumns());
    json.Append(out, {&known}, utf8);
    json.Append(out, {&unknown}, utf8);
    EXPECT_EQ(out,
              "{\"name\":\"ABBEY AVE.\",\"page\":\"28\",\"grid\":\"N-17\",\"community\":\"Burnaby\","
              "\"community_code\":\"BU\"}\n"
              "{\"name\":\"X ST.\",\"page\":\"1\",\"grid\":\"A-1\",\"community\":\"bu\","
              "\"community_code\":\"bu\"}\n");
}

// A column put before the results' own, as a batch of searches puts the
// query that found each row: every format shows it first, from the row.
TEST(LookupColumns, AColumnPutFirstLeadsEveryFormat)
{
    lookup::Columns columns = lookup::ResultColumns();
    columns.insert(columns.begin(),
                   {"Code", "code", nullptr, [](const lookup::Row& row) { return row.record->community; }});
    const StreetRecord abbey{"ABBEY AVE.", "BU", "28", "N-17"};
    const StreetRecord accented{"BR\xF3L\x83 MS.", "VA", "103", "INS R-17"};
    const std::vector<lookup::Row> rows = {{&abbey}, {&accented}};
    const IndexTextDecoder utf8("UTF-8");

    EXPECT_EQ(lookup::TsvHeader(columns), "Code\tStreet Name\tPage\tGrid Reference\tCommunity\n");
    lookup::TsvLines tsv(columns);
    std::string lines;
    for (const lookup::Row& row : rows) {
        const std::size_t room = tsv.Measure(row);
        const std::size_t at = lines.size();
        lines.resize(at + room);
        lines.resize(static_cast<std::size_t>(tsv.Write(&lines[at]) - lines.data()));
    }
    EXPECT_EQ(lines, "BU\tABBEY AVE.\t28\tN-17\tBurnaby\nVA\tBRóLƒ MS.\t103\tINS R-17\tVancouver\n");

    EXPECT_EQ(lookup::FormatTable(columns, rows, utf8),
              "Code  Street Name  Page  Grid Reference  Community\n"
              "BU    ABBEY AVE.   28    N-17            Burnaby\n"
              "VA    BRóLƒ MS.    103   INS R-17        Vancouver\n");
    EXPECT_EQ(lookup::FormatTable(columns, rows, utf8, lookup::Header::left_out),
              "BU  ABBEY AVE.  28   N-17      Burnaby\n"
              "VA  BRóLƒ MS.   103  INS R-17  Vancouver\n");

    std::string json;
    lookup::JsonLines(columns).Append(json, rows[0], utf8);
    EXPECT_EQ(json,
              "{\"code\":\"BU\",\"name\":\"ABBEY AVE.\",\"page\":\"28\",\"grid\":\"N-17\","
              "\"community\":\"Burnaby\",\"community_code\":\"BU\"}\n");
    EXPECT_EQ(lookup::JsonKeys(columns),
              (std::vector<std::string>{"code", "name", "page", "grid", "community", "community_code"}));
}

// The tsv writes the results' columns, known when the program is built,
// between the tool's own: any other list is a programming error, stopped at
// once rather than written wrong.
TEST(LookupColumnsDeathTest, TsvRefusesColumnsOutOfItsOrder)
{
    const lookup::Columns& results = lookup::ResultColumns();
    const lookup::Column code{"Code", "code", nullptr, [](const lookup::Row& row) { return row.record->community; }};
    lookup::Columns reordered = results;
    std::swap(reordered[0], reordered[1]);
    lookup::Columns added_inside = results;
    added_inside.insert(added_inside.begin() + 1, code);
    lookup::Columns cut(results.begin(), results.end() - 1);
    lookup::Columns too_many = results;
    too_many.insert(too_many.end(), lookup::TsvLines::kMostAdded + 1, code);
    for (const lookup::Columns* columns : {&reordered, &added_inside, &cut, &too_many})
        EXPECT_DEATH(lookup::TsvLines{*columns},
                     "a tsv line takes up to [0-9]+ columns of its own, around the results' [0-9]+ in their order");
}

TEST(LookupDecoder, UndefinedWindows1252BytesBecomeReplacementCharacters)
{
    // 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character in Windows-1252.
    const std::string replacement = "\xEF\xBF\xBD";
    EXPECT_EQ(IndexTextDecoder("UTF-8").Decode(std::string("A\x81") + "B\x9D"), "A" + replacement + "B" + replacement);
    EXPECT_EQ(IndexTextDecoder("ISO-8859-1").Decode("A\x81"), "A?");
}

TEST(LookupDecoder, WritesOtherCharacterSetsAndMarksWhatTheyLack)
{
    // Latin-1 has the o acute and the yen sign but no f hook.
    const std::string latin1 = IndexTextDecoder("ISO-8859-1").Decode("BR\xF3L\x83 \xA5");
    ASSERT_EQ(latin1.size(), 7u) << latin1;
    EXPECT_EQ(latin1.substr(0, 4), "BR\xF3L");
    EXPECT_NE(latin1[4], '\x83');
    EXPECT_EQ(latin1.substr(5), " \xA5");
    EXPECT_EQ(IndexTextDecoder("UTF-8").Decode("plain ASCII"), "plain ASCII");
}

// One case per way an argument takes to the index's character set; what
// the core's UTF-8 reader accepts and refuses is tested with the core
// (tests/core/core_text_test.cpp).
TEST(LookupArguments, ConvertFromTheTerminalsCharacterSet)
{
    using Status = IndexText::Status;
    const struct {
        const char* what;
        const char* charset;
        std::string argument;
        Status status;
        std::string text;       // when ok
        std::string offending;  // when unrepresentable, in UTF-8
    } cases[] = {
        {"ASCII, in any character set", "ISO-8859-5", "HIGH", Status::ok, "HIGH", ""},
        {"UTF-8, by the core", "UTF-8", "BRóLƒ", Status::ok, "BR\xF3L\x83", ""},
        {"UTF-8 the index cannot hold", "UTF-8", "AЖB", Status::unrepresentable, "", "Ж"},
        {"not UTF-8", "UTF-8", "A\xFF", Status::invalid, "", ""},
        {"the index's own, as it is", "CP1252", "BR\xF3L\x83", Status::ok, "BR\xF3L\x83", ""},
        {"the index's own, a byte without a character", "CP1252", "A\x81", Status::invalid, "", ""},
        {"another one, by iconv", "ISO-8859-1", "BR\xF3", Status::ok, "BR\xF3", ""},
        {"another one, a character the index lacks", "ISO-8859-1", "A\x81", Status::unrepresentable, "", "\xC2\x81"},
        {"another one, its NEL a line end", "ISO-8859-1", "A\x85", Status::ok, "A\n", ""},
        {"UTF-8, a blank the index lacks", "UTF-8", "A\u2003B", Status::ok, "A B", ""},
        {"another one, not valid there", "SHIFT_JIS", "A\x81", Status::invalid, "", ""},
        {"a character set iconv does not know", "NO-SUCH-CHARSET", "BR\xF3", Status::invalid, "", ""},
    };
    for (const auto& c : cases) {
        const IndexText converted = lookup::ToIndexText(c.argument, c.charset);
        EXPECT_EQ(converted.status, c.status) << c.what;
        EXPECT_EQ(converted.text, c.text) << c.what;
        EXPECT_EQ(converted.offending, c.offending) << c.what;
    }
}

TEST(LookupArguments, MessageFragmentsReachOtherCharacterSets)
{
    const struct {
        const char* utf8;
        const char* charset;
        const char* shown;
    } cases[] = {
        {"Ж", "UTF-8", "Ж"},
        {"ó", "ISO-8859-1", "\xF3"},
        {"€", "ISO-8859-1", "EUR"},         // transliterated
        {"A日ó", "ISO-8859-1", "A?\xF3"},   // nothing to transliterate to
        {"AЖó", "NO-SUCH-CHARSET", "A??"},  // no converter: one '?' per character
        {"plain", "NO-SUCH-CHARSET", "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lookup::ToTerminalText(c.utf8, c.charset), c.shown) << c.utf8 << " in " << c.charset;
}

// The request that `args` (after the program's name) make, or the error.
lookup::ParsedArguments Parse(std::vector<std::string> args)
{
    args.insert(args.begin(), "vellarin-lookup");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    return lookup::ParseArguments(static_cast<int>(args.size()), argv.data(), "UTF-8");
}

// -t takes the words the window's type list takes (the core's rule, whose
// table of cases is in row_pick_test.cpp): a name or variant in any case, a
// start that only one type has; a start several types have is refused with
// them named, where the list chooses the first.
TEST(LookupArguments, TypesByTheWordsTheTypeListTakes)
{
    const struct {
        const char* type;
        const char* read_as;  // null: refused
        const char* error;
    } cases[] = {
        {"STREET", "STREET", ""},
        {"st", "STREET", ""},
        {"Courtway", "COURT", ""},
        {"rd", "ROAD", ""},
        {"ave", "AVENUE", ""},
        {"cres", "CRESCENT", ""},
        {"ln", "LANE", ""},  // a variant of LANE and of LINE: the first
        {"LINE", "LINE", ""},
        {"boul", "BOULEVARD", ""},
        {"rdw", "ROADWAY", ""},
        {"pa", nullptr, "street type 'pa' is ambiguous (PARK, PASS, PATH, PATHWAY); see --list-types"},
        {"STREETS", nullptr, "unknown street type 'STREETS'; see --list-types (nearest: STREET)"},
        {"", nullptr, ""},  // any
    };
    for (const auto& c : cases) {
        const lookup::ParsedArguments parsed = Parse({"-t", c.type});
        EXPECT_EQ(parsed.error, c.error) << c.type;
        EXPECT_EQ(parsed.request.type_index, c.read_as == nullptr ? -1 : tables::TypeIndex(c.read_as)) << c.type;
    }
}

// Each -c counts: by code, name or a unique start of either, in any case,
// each community once in the order given; an empty one means any.
TEST(LookupArguments, CommunitiesGivenAgainAllCount)
{
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> codes;
    } cases[] = {
        {{"-c", "bu"}, {"BU"}},
        {{"-c", "n. vancouver dist."}, {"NVD"}},
        {{"-c", "P.ME"}, {"P.Me"}},
        {{"-c", "Burn"}, {"BU"}},
        // The words the window's community list takes: a code, a word of
        // the name that only one community has.
        {{"-c", "nvd"}, {"NVD"}},
        {{"-c", "moody"}, {"PM"}},
        {{"-c", "north van dist"}, {"NVD"}},
        {{"-c", "west"}, {"WV"}},
        {{"-c", "BU", "-c", "RI"}, {"BU", "RI"}},
        {{"--community=richmond", "-c", "Burnaby", "-cRI", "-c", "bu"}, {"RI", "BU"}},
        {{"-c", "BU", "-c", ""}, {}},
        {{"-c", "", "-c", "Vanc"}, {}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        const lookup::ParsedArguments parsed = Parse(c.args);
        EXPECT_EQ(parsed.error, "") << ::testing::PrintToString(c.args);
        EXPECT_EQ(parsed.request.communities, c.codes) << ::testing::PrintToString(c.args);
    }
    // The first one that names no community is the error, even after an
    // empty one.
    EXPECT_EQ(Parse({"-c", "", "-c", "BU", "-c", "Xyzzy", "-c", "Port"}).error,
              "unknown community 'Xyzzy'; see --list-communities");
    // A word two communities share is refused with both, where the list
    // chooses the first.
    EXPECT_EQ(Parse({"-c", "north"}).error,
              "community 'north' is ambiguous (N. Vancouver City, N. Vancouver Dist.); see --list-communities");
}

TEST(LookupArguments, NearestNamesAreLikelySlipsOnly)
{
    const std::vector<std::string> names{"Burnaby", "Belcarra", "Surrey", "BU", "SU"};
    EXPECT_EQ(lookup::NearestNames("Burnabee", names), (std::vector<std::string>{"Burnaby"}));
    EXPECT_EQ(lookup::NearestNames("BURNABY", names), (std::vector<std::string>{"Burnaby"}));
    EXPECT_EQ(lookup::NearestNames("Surry", names), (std::vector<std::string>{"Surrey"}));
    EXPECT_EQ(lookup::NearestNames("Burnbay", names), (std::vector<std::string>{"Burnaby"}));  // a swap is one slip
    EXPECT_EQ(lookup::NearestNames("XU", names), (std::vector<std::string>{"BU", "SU"}));
    EXPECT_TRUE(lookup::NearestNames("Vancouver", names).empty());
    EXPECT_TRUE(lookup::NearestNames("", names).empty());
}

// ---- The lines of a file of street names --------------------------------------

using lookup::QueryLine;
using lookup::QueryLines;

// A file's bytes handed out at most `piece` at a time, as a pipe may hand
// them; then, with `fail_after`, a read error instead of the end.
class Pieces {
public:
    Pieces(std::string bytes, std::size_t piece, bool fail_after = false)
        : bytes_(std::move(bytes)), piece_(piece), fail_after_(fail_after)
    {
    }

    QueryLines::Read Reader()
    {
        return [this](char* buffer, std::size_t size, std::size_t& got) -> std::error_code {
            largest_ask_ = std::max(largest_ask_, size);
            got = std::min({size, piece_, bytes_.size() - at_});
            std::memcpy(buffer, bytes_.data() + at_, got);
            at_ += got;
            if (got == 0 && fail_after_)
                return std::make_error_code(std::errc::io_error);
            return {};
        };
    }

    std::size_t LargestAsk() const { return largest_ask_; }

private:
    std::string bytes_;
    std::size_t piece_;
    bool fail_after_;
    std::size_t at_ = 0;
    std::size_t largest_ask_ = 0;
};

struct SeenLine {
    std::size_t number;
    std::string text;
    QueryLine::Problem problem;
    bool operator==(const SeenLine& other) const
    {
        return number == other.number && text == other.text && problem == other.problem;
    }
};

void PrintTo(const SeenLine& line, std::ostream* out)
{
    *out << line.number << ": '" << line.text << "' (problem " << static_cast<int>(line.problem) << ")";
}

std::vector<SeenLine> AllLines(QueryLines& lines)
{
    std::vector<SeenLine> seen;
    QueryLine line;
    while (lines.Next(line))
        seen.push_back({line.number, std::string(line.text), line.problem});
    return seen;
}

constexpr QueryLine::Problem kFine = QueryLine::Problem::none;
constexpr QueryLine::Problem kTooLong = QueryLine::Problem::too_long;
constexpr QueryLine::Problem kNul = QueryLine::Problem::nul;

// Whatever pieces the bytes come in, the lines are the same: split at each
// line feed, the last one without one too, nothing else taken away.
TEST(QueryLines, AreTheSameWhateverPiecesTheyComeIn)
{
    const std::string bytes = std::string("HIGH\r\n\n  kingsway\n\t\nTHE HIGH\nBR\xC3\xB3") + '\0' + "X\nlast";
    const std::vector<SeenLine> expected = {
        {1, "HIGH\r", kFine},   {2, "", kFine}, {3, "  kingsway", kFine}, {4, "\t", kFine},
        {5, "THE HIGH", kFine}, {6, "", kNul},  {7, "last", kFine},
    };
    for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{1} << 20}) {
        Pieces file(bytes, piece);
        QueryLines lines(file.Reader());
        EXPECT_EQ(AllLines(lines), expected) << "pieces of " << piece;
        EXPECT_EQ(lines.ReadError(), std::error_code());
        EXPECT_EQ(lines.LinesRead(), 7u);
    }
    // A line feed at the very end ends the last line; nothing comes after it.
    Pieces ended("A\nB\n", 1);
    QueryLines lines(ended.Reader());
    EXPECT_EQ(AllLines(lines), (std::vector<SeenLine>{{1, "A", kFine}, {2, "B", kFine}}));
    Pieces empty("", 1);
    QueryLines none(empty.Reader());
    EXPECT_TRUE(AllLines(none).empty());
}

// A line longer than any query is read past in pieces, never kept: the
// reads ask for no more than a fixed buffer, whatever the line's length,
// and the lines around it come whole.
TEST(QueryLines, ALineTooLongIsReadPastNotKept)
{
    const std::size_t longest = lookup::kLongestQueryLine;
    const std::string megabyte(std::size_t{1} << 20, 'A');
    const struct {
        const char* what;
        std::string bytes;
        std::vector<SeenLine> expected;
    } cases[] = {
        {"a megabyte between two lines",
         "HIGH\n" + megabyte + "\nKINGSWAY\n",
         {{1, "HIGH", kFine}, {2, "", kTooLong}, {3, "KINGSWAY", kFine}}},
        {"a megabyte at the end, without a line feed", "HIGH\n" + megabyte, {{1, "HIGH", kFine}, {2, "", kTooLong}}},
        {"the longest kept", std::string(longest, 'B') + "\n", {{1, std::string(longest, 'B'), kFine}}},
        {"one byte more", std::string(longest + 1, 'B') + "\nC", {{1, "", kTooLong}, {2, "C", kFine}}},
        {"a NUL in a long line", std::string(longest + 1, '\0') + "\n", {{1, "", kTooLong}}},
    };
    for (const auto& c : cases) {
        for (const std::size_t piece : {std::size_t{1000}, std::size_t{1} << 30}) {
            Pieces file(c.bytes, piece);
            QueryLines lines(file.Reader());
            EXPECT_EQ(AllLines(lines), c.expected) << c.what << ", pieces of " << piece;
            EXPECT_LE(file.LargestAsk(), std::size_t{64} * 1024) << c.what;
        }
    }
}

TEST(QueryLines, AReadErrorEndsThemAfterTheLinesReadBeforeIt)
{
    Pieces file("HIGH\nKINGSWAY\nhalf a li", 3, true);
    QueryLines lines(file.Reader());
    EXPECT_EQ(AllLines(lines), (std::vector<SeenLine>{{1, "HIGH", kFine}, {2, "KINGSWAY", kFine}}));
    EXPECT_EQ(lines.ReadError(), std::errc::io_error);
    EXPECT_EQ(lines.LinesRead(), 2u);
    QueryLine line;
    EXPECT_FALSE(lines.Next(line));  // and stay ended
}

}  // namespace
