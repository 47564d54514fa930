// The street index converter: the line checks and escaping of the library,
// and the real streets_tsv_to_cpp executable on bad and good input files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "street_tsv.h"

namespace fs = std::filesystem;

namespace {

const std::string kHeader = "name\tcommunity\tpage\tgrid\n";

// Reads back the C++ narrow string literals the converter writes: plain
// bytes, \" \\ \? and three-digit octal escapes.
std::vector<std::string> decode_literals(const std::string& source, std::string* problem)
{
    // Everything outside double quotes is skipped, so callers may pass a whole declaration and get
    // one entry per literal, in order. *problem is written only on an error and never cleared, so
    // it has to be empty on entry for a later check to mean anything.
    std::vector<std::string> out;
    std::size_t i = 0;
    while ((i = source.find('"', i)) != std::string::npos) {
        std::string value;
        ++i;
        while (i < source.size() && source[i] != '"') {
            if (source[i] != '\\') {
                value += source[i++];
                continue;
            }
            // A backslash as the last byte gives NUL here, which matches neither branch below and
            // so ends up as a reported problem instead of a read past the end.
            const char next = i + 1 < source.size() ? source[i + 1] : '\0';
            if (next == '"' || next == '\\' || next == '?') {
                value += next;
                i += 2;
            } else if (next >= '0' && next <= '7' && i + 3 < source.size()) {
                // Three octal digits carry two, three and three bits: \245 gives 2<<6 | 4<<3 | 5 =
                // 165, the byte 0xA5. Exactly four source bytes are consumed, so a digit that
                // follows stays ordinary text.
                value += static_cast<char>(((source[i + 1] - '0') << 6) | ((source[i + 2] - '0') << 3) |
                                           (source[i + 3] - '0'));
                i += 4;
            } else {
                *problem = "unexpected escape at offset " + std::to_string(i);
                // The literal being decoded is dropped, and only those completed before it are
                // returned. Callers therefore have to look at the problem as well as the result.
                return out;
            }
        }
        out.push_back(value);
        // Steps over the closing quote; otherwise the next search would take it for the opening
        // quote of another literal.
        ++i;
    }
    return out;
}

// Reads the generated table back as a compiler would: the text blocks
// ("const char kTextN[] = <literals>;", each with its own closing NUL), then
// each record's four fields, a block and an offset or a literal, resolved to
// the bytes up to the next NUL. Also gives the largest block, in bytes.
struct ReadBack {
    // One entry per table row, its fields in the order name, community, page, grid, so that it
    // compares directly with a test's input records.
    std::vector<std::vector<std::string>> records;
    // Counted without the closing NUL of the block, and filled in by read_back only.
    std::size_t largest_block = 0;
    // Empty when the source was read to its end as expected. Tests assert this before comparing
    // records, because a failed read can leave a partial list.
    std::string problem;
};

// Works in two passes: first it collects every text block declared ahead of the table by name,
// then it walks the rows and resolves each reference against those blocks. The blocks must come
// first, as a row can only be resolved once its block is known.
ReadBack read_back(const std::string& source)
{
    ReadBack result;
    std::map<std::string, std::string> blocks;
    const std::string table_start = "const StreetRecord streets[] = {\n";
    const std::size_t table = source.find(table_start);
    if (table == std::string::npos) {
        result.problem = "no table";
        return result;
    }
    const std::string declaration = "const char ";
    // The search resumes behind each declaration. It ends at the table or when nothing more is
    // found, since npos is larger than any table position.
    for (std::size_t at = source.find(declaration); at < table; at = source.find(declaration, at)) {
        at += declaration.size();
        const std::size_t brackets = source.find("[] =", at);
        // A narrow literal cannot hold a raw newline, so the first semicolon followed by LF is the
        // end of the declaration even if the text itself contains semicolons.
        const std::size_t end = source.find(";\n", brackets);
        std::string bytes;
        for (const std::string& piece : decode_literals(source.substr(brackets, end - brackets), &result.problem))
            bytes += piece;
        result.largest_block = std::max(result.largest_block, bytes.size());
        // The NUL a compiler would append is added explicitly, so that it counts in size() and the
        // last string of the block is bounded like the others. The key is the bare block name, the
        // same spelling a row uses before its " + ".
        blocks[source.substr(at, brackets - at)] = bytes + '\0';
        at = end;
    }
    std::size_t at = table + table_start.size();
    // Checks the text at the current position and moves past it, matched or not. Only the first
    // mismatch is recorded, because later ones would merely follow from being out of step; the
    // loops below stop once a problem is set.
    const auto expect = [&](const std::string& text) {
        if (source.compare(at, text.size(), text) != 0 && result.problem.empty())
            result.problem = "expected '" + text + "' at offset " + std::to_string(at);
        at += text.size();
    };
    // The terminating row opens with the same brace as a record, so the twelve-byte comparison
    // with "    {nullptr" is what ends the loop before it.
    while (result.problem.empty() && source.compare(at, 5, "    {") == 0 &&
           source.compare(at, 12, "    {nullptr") != 0) {
        expect("    {");
        std::vector<std::string> record;
        for (int field = 0; field < 4 && result.problem.empty(); ++field) {
            if (field > 0)
                expect(", ");
            // A field takes one of two forms: a literal standing in the row itself, or a block
            // name, " + " and a decimal offset.
            if (source[at] == '"') {
                std::size_t close = at + 1;
                // A backslash is skipped together with the byte after it, so an escaped quote
                // inside the field does not pass for the closing one.
                while (source[close] != '"')
                    close += source[close] == '\\' ? 2 : 1;
                const std::vector<std::string> literal =
                    decode_literals(source.substr(at, close + 1 - at), &result.problem);
                record.push_back(literal.empty() ? "" : literal[0]);
                at = close + 1;
                continue;
            }
            const std::size_t plus = source.find(" + ", at);
            const auto block = blocks.find(source.substr(at, plus - at));
            std::size_t digits = 0;
            // stoul stops at the first non-digit and reports how many characters it used, which is
            // what moves the position to the comma or brace behind the number.
            const std::size_t offset = std::stoul(source.substr(plus + 3), &digits);
            // The block size includes its closing NUL, so the highest offset accepted is that NUL,
            // which reads as an empty field. Anything beyond it would point outside the block.
            if (block == blocks.end() || offset >= block->second.size()) {
                result.problem = "bad text reference at offset " + std::to_string(at);
                break;
            }
            // The pointer is converted to a string up to the next NUL, so an offset that is off by
            // a few bytes shows up as a truncated or overlong field in the comparison.
            record.push_back(block->second.c_str() + offset);
            at = plus + 3 + digits;
        }
        expect("},\n");
        result.records.push_back(record);
    }
    // After the last record there must be exactly the row of null pointers and the closing brace;
    // a row the loop did not recognise is caught here as well.
    expect("    {nullptr, nullptr, nullptr, nullptr},\n};\n");
    return result;
}

// Reads the offsets layout back as a compiler would: the text block (its
// literal pieces joined), then each row's four numbers, the fields found at
// their offsets up to the next NUL.
ReadBack read_back_offsets(const std::string& source)
{
    ReadBack result;
    const std::string text_start = "const char kStreetText[] =";
    const std::string rows_start = "const StreetRow kStreetRows[] = {\n";
    const std::size_t text_at = source.find(text_start);
    const std::size_t rows_at = source.find(rows_start);
    // The text is cut out as the range between the two positions, so the block has to stand before
    // the rows for that length to make sense.
    if (text_at == std::string::npos || rows_at == std::string::npos || rows_at < text_at) {
        result.problem = "no text block before the rows";
        return result;
    }
    std::string text;
    for (const std::string& piece : decode_literals(source.substr(text_at, rows_at - text_at), &result.problem))
        text += piece;
    text += '\0';  // the literal's own
    // An offset outside the text yields "?" instead of a read out of bounds; the mismatch then
    // appears when the records are compared.
    const auto field = [&text](unsigned long at) { return at < text.size() ? std::string(text.c_str() + at) : "?"; };
    std::size_t at = rows_at + rows_start.size();
    while (source.compare(at, 5, "    {") == 0) {
        unsigned long numbers[4];
        const char* p = source.c_str() + at + 5;
        for (unsigned long& number : numbers) {
            char* end = nullptr;
            number = std::strtoul(p, &end, 10);
            // strtoul stops at the u suffix. Between numbers the three bytes "u, " are skipped;
            // after the fourth there is no comma and blank, so a single byte is enough.
            p = end + (std::strncmp(end, "u, ", 3) == 0 ? 3 : 1);
        }
        // The first two numbers are positions in the text, for name and community. The third is
        // the distance from the name to the page and the fourth from the page to the grid: a name
        // at 100 with distances 11 and 3 puts the page at 111 and the grid at 114.
        const unsigned long page = numbers[0] + numbers[2];
        result.records.push_back({field(numbers[0]), field(numbers[1]), field(page), field(page + numbers[3])});
        at = source.find('\n', at) + 1;
    }
    // The expected constant is built from the rows actually read, so a count that disagrees with
    // the table is reported as a problem.
    const std::string count = "const std::uint32_t kStreetRowCount = " + std::to_string(result.records.size()) + "u;";
    if (source.compare(at, 3, "};\n") != 0 || source.find(count) == std::string::npos)
        result.problem = "the rows do not end with their count";
    return result;
}

// Binary mode keeps each byte as it is on disk. A file that cannot be opened reads as an empty
// string, so a test that depends on the file's existence needs a separate check.
std::string read_all(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces any earlier content. The stream is closed on return, so the bytes are handed to the
// system before a converter process is started on the file.
void write_all(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A scratch directory per test with the converter run on files inside it.
class ConverterRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X characters in place, hence the modifiable string and the
        // assignment to dir_ only afterwards. If it fails, the assertion keeps the test body from
        // running.
        std::string pattern = (fs::temp_directory_path() / "streets_tsv_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        // The overload with an error code does not throw for a failed removal, so leftovers in the
        // temporary directory do not turn a passing test into a failing one.
        fs::remove_all(dir_, ignored);
    }

    struct Result {
        // The exit code, or -1 when the command did not exit normally; no test expects -1, so such
        // an end always shows as a failure.
        int status;
        std::string err;
    };

    // Writes the input into the scratch directory and converts it there, so both names are plain
    // file names relative to dir_.
    Result run(const std::string& input_name, const std::string& input, const std::string& output_name = "loc_data.cpp")
    {
        write_all(dir_ / input_name, input);
        return run_on(dir_ / input_name, dir_ / output_name);
    }

    // shell_prefix goes in front of the converter's command line.
    Result run_on(const fs::path& in, const fs::path& out, const std::string& shell_prefix = "")
    {
        // Standard error is captured outside the scratch directory, so files() lists only what the
        // test and the converter put there. The name is derived from the unique directory name and
        // does not clash between tests.
        const fs::path err = fs::temp_directory_path() / (dir_.filename().string() + ".err");
        // Single quotes keep a path with blanks as one argument, which "publisher index.tsv"
        // relies on. A path containing a single quote would break the command.
        const std::string command = shell_prefix + "'" + STREETS_TSV_TO_CPP + "' '" + in.string() + "' '" +
                                    out.string() + "' 2> '" + err.string() + "'";
        // std::system returns a wait status, not an exit code, so it has to be unpacked with the
        // macros from sys/wait.h.
        const int raw = std::system(command.c_str());
        Result result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_all(err)};
        fs::remove(err);
        return result;
    }

    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no defined order; sorting lets tests compare with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

struct BadInput {
    const char* what;
    // A std::string and not a character pointer, because one of the inputs contains a NUL byte in
    // the middle.
    std::string text;
    std::string message;  // the whole line on standard error
};

TEST_F(ConverterRun, RejectsEachMalformedInputWithItsLineAndWritesNothing)
{
    const std::string good = "ABBEY AVE.\tBU\t28\tN-17\n";
    // Columns are counted in bytes from 1, TABs included: "ABBEY AVE.", "BU", "28" and "N-17" with
    // three TABs make 21 bytes, so a byte appended to that record is at column 22. Byte checks win
    // over field checks: B followed by 0x90 is reported as a bad byte, not as an unknown
    // community. The NUL case passes its length, 23, since the string would otherwise end at the
    // NUL.
    const BadInput cases[] = {
        {"empty file", "", "streets.tsv:1: missing header line \"name<TAB>community<TAB>page<TAB>grid\""},
        {"records without a header", good,
         "streets.tsv:1: missing header line \"name<TAB>community<TAB>page<TAB>grid\""},
        {"header with three columns", "name\tcommunity\tpage\n" + good,
         "streets.tsv:1: missing header line \"name<TAB>community<TAB>page<TAB>grid\""},
        {"Windows line ends", "name\tcommunity\tpage\tgrid\r\n" + good,
         "streets.tsv:1: header line: carriage return (0x0D) at column 25; line ends must be LF only"},
        {"header only", kHeader, "streets.tsv:2: no records after the header line"},
        {"three fields", kHeader + good + "ABBOTT ST.\tVA\tVII\n",
         "streets.tsv:3: expected 4 TAB-separated fields (name, community, page, grid), found 3"},
        {"five fields", kHeader + "ABBOTT ST.\tVA\tVII\tJ-11\tX\n",
         "streets.tsv:2: expected 4 TAB-separated fields (name, community, page, grid), found 5"},
        {"trailing TAB", kHeader + "ABBOTT ST.\tVA\tVII\tJ-11\t\n",
         "streets.tsv:2: expected 4 TAB-separated fields (name, community, page, grid), found 5"},
        {"blank line between records", kHeader + good + "\n" + good,
         "streets.tsv:3: expected 4 TAB-separated fields (name, community, page, grid), found 1"},
        {"blank line at the end", kHeader + good + "\n",
         "streets.tsv:3: expected 4 TAB-separated fields (name, community, page, grid), found 1"},
        {"empty name", kHeader + "\tBU\t28\tN-17\n", "streets.tsv:2: empty name field"},
        {"empty page", kHeader + good + "ABBEY DR.\tSU\t\tT-33\n", "streets.tsv:3: empty page field"},
        {"empty grid", kHeader + "ABBEY DR.\tSU\t75,76\t\n", "streets.tsv:2: empty grid field"},
        {"unknown community", kHeader + "ABBEY DR.\tXX\t75,76\tT-33\n",
         "streets.tsv:2: unknown community code 'XX' (not a code of the community table)"},
        {"community in the wrong case", kHeader + good + good + "ABBEY DR.\tsu\t75,76\tT-33\n",
         "streets.tsv:4: unknown community code 'su' (not a code of the community table)"},
        {"P.Me in capitals", kHeader + "HARRIS RD.\tP.ME\t35,49\tK,M,P,R-36\n",
         "streets.tsv:2: unknown community code 'P.ME' (not a code of the community table)"},
        {"community with a trailing blank", kHeader + "ABBEY DR.\tSU \t75,76\tT-33\n",
         "streets.tsv:2: unknown community code 'SU ' (not a code of the community table)"},
        {"NUL byte", kHeader + std::string("ABB\0EY AVE.\tBU\t28\tN-17\n", 23), "streets.tsv:2: NUL byte at column 4"},
        {"control byte", kHeader + "ABBEY\x01 AVE.\tBU\t28\tN-17\n", "streets.tsv:2: control byte 0x01 at column 6"},
        {"DEL byte", kHeader + good + "ABBEY AVE.\tBU\t28\tN-17\x7F\n",
         "streets.tsv:3: control byte 0x7F at column 22"},
        {"carriage return in a record", kHeader + "ABBEY AVE.\tBU\t28\tN-17\r\n",
         "streets.tsv:2: carriage return (0x0D) at column 22; line ends must be LF only"},
        // The five bytes without a Windows-1252 character, in each field and
        // after a valid high byte (0xF3) that must still pass.
        {"0x81 in a name", kHeader + good + "ABB\x81Y AVE.\tBU\t28\tN-17\n",
         "streets.tsv:3: byte 0x81 at column 4 has no character in Windows-1252"},
        {"0x8D in a page", kHeader + "ABBEY AVE.\tBU\t2\x8D\tN-17\n",
         "streets.tsv:2: byte 0x8D at column 16 has no character in Windows-1252"},
        {"0x8F in a grid", kHeader + good + good + "BR\xF3L AVE.\tVA\t28\tN-1\x8F\n",
         "streets.tsv:4: byte 0x8F at column 20 has no character in Windows-1252"},
        {"0x90 in a community", kHeader + "ABBEY AVE.\tB\x90\t28\tN-17\n",
         "streets.tsv:2: byte 0x90 at column 13 has no character in Windows-1252"},
        {"0x9D at the end of a line", kHeader + "ABBEY AVE.\tBU\t28\tN-17\x9D\n",
         "streets.tsv:2: byte 0x9D at column 22 has no character in Windows-1252"},
        {"0x81 in the header", "name\tcommunity\tpage\tgrid\x81\n" + good,
         "streets.tsv:1: header line: byte 0x81 at column 25 has no character in Windows-1252"},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.what);
        const Result result = run("streets.tsv", c.text);
        EXPECT_EQ(result.status, 1);
        // The whole of standard error is compared, so a second message or any extra output fails
        // the case too.
        EXPECT_EQ(result.err, c.message + "\n");
        // Neither the output nor a temporary file is left behind.
        EXPECT_EQ(files(), std::vector<std::string>{"streets.tsv"});
        fs::remove(dir_ / "streets.tsv");
    }
}

TEST_F(ConverterRun, NamesTheInputByItsBaseName)
{
    const Result result = run("publisher index.tsv", "ABBEY AVE.\tBU\t28\tN-17\n");
    EXPECT_EQ(result.status, 1);
    // rfind with position 0 only tries the start of the string, so this is a prefix test: the
    // message must open with the bare file name, without its directory.
    EXPECT_EQ(result.err.rfind("publisher index.tsv:1: ", 0), 0u) << result.err;
}

TEST_F(ConverterRun, FailureLeavesAnEarlierOutputUntouched)
{
    write_all(dir_ / "loc_data.cpp", "earlier output\n");
    // The header is good and only the community code is wrong, so the failure comes from a record
    // and not from the first line.
    const Result result = run("streets.tsv", kHeader + "ABBEY AVE.\tZZ\t28\tN-17\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(read_all(dir_ / "loc_data.cpp"), "earlier output\n");
    EXPECT_EQ(files(), (std::vector<std::string>{"loc_data.cpp", "streets.tsv"}));
}

TEST_F(ConverterRun, AFailedWriteLeavesAnEarlierOutputAndNoTemporaryFile)
{
    std::string input = kHeader;
    // The records come to roughly 32 KB, far above eight blocks whether the shell counts 512 or
    // 1024 bytes to a block. The test writes this input itself, outside the limit set for the
    // child. An ignored signal stays ignored across exec, so the converter sees a write error, and
    // its own exit code is the one returned.
    for (int i = 0; i < 1000; ++i)
        input += "STREET NUMBER " + std::to_string(i) + " RD.\tBU\t" + std::to_string(i) + "\tA-1\n";
    write_all(dir_ / "streets.tsv", input);
    write_all(dir_ / "loc_data.cpp", "earlier output\n");
    // The files the converter writes are limited to a few KiB: its write fails
    // part-way with "File too large" instead of stopping the process.
    const Result result = run_on(dir_ / "streets.tsv", dir_ / "loc_data.cpp", "trap '' XFSZ; ulimit -f 8; exec ");
    EXPECT_EQ(result.status, 1);
    // The expected text stops after the output path and a dot; what follows in the reported name
    // is left open, and only the system's reason at the end of the line is checked.
    const std::string start = "streets_tsv_to_cpp: cannot write " + (dir_ / "loc_data.cpp").string() + ".";
    EXPECT_EQ(result.err.rfind(start, 0), 0u) << result.err;
    EXPECT_NE(result.err.find(": File too large\n"), std::string::npos) << result.err;
    EXPECT_EQ(read_all(dir_ / "loc_data.cpp"), "earlier output\n");
    EXPECT_EQ(files(), (std::vector<std::string>{"loc_data.cpp", "streets.tsv"}));
}

TEST_F(ConverterRun, UnreadableInputAndWrongArgumentsFail)
{
    // Calls run_on directly, because run would create the input file first.
    const Result missing = run_on(dir_ / "absent.tsv", dir_ / "loc_data.cpp");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err.rfind("absent.tsv: cannot read ", 0), 0u) << missing.err;
    EXPECT_TRUE(files().empty());

    const std::string command = std::string("'") + STREETS_TSV_TO_CPP + "' only-one-argument 2>/dev/null";
    const int raw = std::system(command.c_str());
    // Wrong usage exits with 2, which sets it apart from the 1 given for bad input or a failed
    // read or write.
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 2);
}

// The grid with 0xA5 before a digit is spelled as two adjacent literals, since a hex escape would
// otherwise take the 1 as another digit. The page "?\?=" is escaped so that this test's own source
// holds no trigraph.
TEST_F(ConverterRun, WellFormedInputKeepsEveryByte)
{
    // High bytes followed by a digit, trailing blanks, and the characters a
    // C++ literal must escape.
    const std::vector<std::vector<std::string>> records = {
        {"A.P.A RD", "PR", "137", "M-14,15"},
        {"BR\xF3L\x83 MS.", "VA", "103", "INS R-16"},
        {"GLEN, THE", "WV", "3",
         "AA-1\xA5"
         "1"},
        {"GATEWAY LOOP", "WH", "208", "Inset "},
        {"CAMELLIA  CT.", "RI", "?", "Q-54 "},
        {"QUOTE \" AND \\ ST.", "P.Me", "?\?=", "A-1"},
        {"P'a:Q'ES LN.", "SQ", "32,,33", "C-8.9"},
    };
    for (const bool final_newline : {true, false}) {
        SCOPED_TRACE(final_newline ? "with a final LF" : "without a final LF");
        std::string input = kHeader;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const auto& r = records[i];
            input += r[0] + '\t' + r[1] + '\t' + r[2] + '\t' + r[3];
            if (final_newline || i + 1 < records.size())
                input += '\n';
        }
        const Result result = run("streets.tsv", input);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(files(), (std::vector<std::string>{"loc_data.cpp", "streets.tsv"}));

        const std::string source = read_all(dir_ / "loc_data.cpp");
        EXPECT_NE(source.find("#include \"street_data.h\"\n"), std::string::npos);
        EXPECT_NE(source.find("const StreetRecord streets[] = {\n"), std::string::npos);
        const std::string terminator = "    {nullptr, nullptr, nullptr, nullptr},\n};\n";
        // Guards the subtraction below, which would wrap around for a source shorter than the
        // terminator.
        ASSERT_GE(source.size(), terminator.size());
        EXPECT_EQ(source.substr(source.size() - terminator.size()), terminator);
        // Bytes of 0x80 and above have to appear as escapes, so the generated source is plain
        // ASCII and does not depend on the character set a compiler assumes.
        for (const char c : source)
            EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << "raw byte " << int(static_cast<unsigned char>(c));

        const ReadBack back = read_back(source);
        ASSERT_EQ(back.problem, "");
        EXPECT_EQ(back.records, records);
        // Without the removal, the second pass could find the output of the first and succeed on
        // it.
        fs::remove(dir_ / "loc_data.cpp");
        fs::remove(dir_ / "streets.tsv");
    }
}

TEST_F(ConverterRun, LargeIndexTextIsSplitIntoBlocksACompilerAccepts)
{
    // Some compilers refuse a string literal over 64 KiB: 160 KB of text must
    // come out as several blocks, each well under that, and read back whole,
    // the records on both sides of every block boundary included.
    std::vector<std::vector<std::string>> records;
    std::string input = kHeader;
    // The running number is part of the name, page and grid, and the community alternates, so a
    // field resolved at a wrong offset or in a wrong block cannot equal the expected one.
    for (int i = 0; i < 4000; ++i) {
        const std::string n = std::to_string(i);
        records.push_back({"STREET NUMBER " + n + " RD.", i % 2 == 0 ? "BU" : "VA", n, "A-" + n + ",B-" + n});
        input +=
            records.back()[0] + '\t' + records.back()[1] + '\t' + records.back()[2] + '\t' + records.back()[3] + '\n';
    }
    const Result result = run("streets.tsv", input);
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string source = read_all(dir_ / "loc_data.cpp");
    const ReadBack back = read_back(source);
    ASSERT_EQ(back.problem, "");
    EXPECT_EQ(back.records, records);
    EXPECT_NE(source.find("kText3[]"), std::string::npos);
    // The limit is 32768 bytes, half of the 64 KiB at which a compiler may refuse the literal.
    EXPECT_LE(back.largest_block, 32u * 1024u);
}

TEST_F(ConverterRun, SameInputGivesTheSameOutput)
{
    const std::string input = kHeader + "ABBEY AVE.\tBU\t28\tN-17\nBR\xF3L\x83 MS.\tVA\t103\tINS R-16\n";
    // Both statuses are asserted because two missing files would each read as empty and compare
    // equal. The differing output names also show that the source does not depend on where it is
    // written.
    ASSERT_EQ(run("streets.tsv", input, "first.cpp").status, 0);
    ASSERT_EQ(run("streets.tsv", input, "second.cpp").status, 0);
    EXPECT_EQ(read_all(dir_ / "first.cpp"), read_all(dir_ / "second.cpp"));
}

// The terminal tool's layout: the same records from the same file, every
// byte kept, through the program's --offsets; a bad line is reported as
// for the table, and nothing is written.
TEST_F(ConverterRun, OffsetsKeepEveryByteAndRejectWhatTheTableRejects)
{
    const std::vector<std::vector<std::string>> records = {
        {"A.P.A RD", "PR", "137", "M-14,15"},
        {"BR\xF3L\x83 MS.", "VA", "103", "INS R-16"},
        {"QUOTE \" AND \\ ST.", "P.Me", "?\?=", "A-1"},
        {"ABBEY AVE.", "PR", "28", "N-17"},
    };
    std::string input = kHeader;
    for (const auto& r : records)
        input += r[0] + '\t' + r[1] + '\t' + r[2] + '\t' + r[3] + '\n';
    write_all(dir_ / "streets.tsv", input);
    // The option has to stand before the two paths, where run_on has no place for it, so the
    // command is built here. The string ends inside an open quote that each use closes after its
    // input path.
    const std::string converter = std::string("'") + STREETS_TSV_TO_CPP + "' --offsets '";
    const int good =
        std::system((converter + (dir_ / "streets.tsv").string() + "' '" + (dir_ / "rows.cpp").string() + "'").c_str());
    ASSERT_EQ(WIFEXITED(good) ? WEXITSTATUS(good) : -1, 0);
    const ReadBack back = read_back_offsets(read_all(dir_ / "rows.cpp"));
    ASSERT_EQ(back.problem, "");
    EXPECT_EQ(back.records, records);

    write_all(dir_ / "bad.tsv", kHeader + "ABBEY DR.\tXX\t75,76\tT-33\n");
    // Standard error may go into the scratch directory here, because the test looks for one
    // particular output instead of listing all files.
    const fs::path err = dir_ / "err.txt";
    const int bad = std::system(
        (converter + (dir_ / "bad.tsv").string() + "' '" + (dir_ / "bad.cpp").string() + "' 2> '" + err.string() + "'")
            .c_str());
    EXPECT_EQ(WIFEXITED(bad) ? WEXITSTATUS(bad) : -1, 1);
    EXPECT_EQ(read_all(err), "bad.tsv:2: unknown community code 'XX' (not a code of the community table)\n");
    EXPECT_FALSE(fs::exists(dir_ / "bad.cpp"));
}

// ---------------------------------------------------------------------------
// The library functions a fuzzer drives.

TEST(ParseRecordLine, SplitsFourFieldsAndKeepsBlanks)
{
    // The line is passed without its LF. The double blank in the name and the blank after the grid
    // must both survive, as nothing is trimmed.
    const street_tsv::ParsedLine parsed = street_tsv::ParseRecordLine("CAMELLIA  CT.\tP.Me\t?\tInset ");
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    EXPECT_EQ(parsed.fields.name, "CAMELLIA  CT.");
    EXPECT_EQ(parsed.fields.community, "P.Me");
    EXPECT_EQ(parsed.fields.page, "?");
    EXPECT_EQ(parsed.fields.grid, "Inset ");
}

TEST(ParseRecordLine, RejectsBadLinesWithAReason)
{
    struct Case {
        std::string line;
        std::string error;
    };
    // The field count is the number of TABs plus one, so an empty line has one field, and three
    // TABs alone give four empty fields of which the name is reported first. An LF inside the line
    // counts as a control byte like any other. The explicit length 11 keeps the trailing NUL in
    // the string.
    const Case cases[] = {
        {"", "expected 4 TAB-separated fields (name, community, page, grid), found 1"},
        {"\t\t\t", "empty name field"},
        {"A\tBU\t1\t", "empty grid field"},
        {"A\tBUR\t1\tA-1", "unknown community code 'BUR' (not a code of the community table)"},
        {"A\tB\t1\tA-1", "unknown community code 'B' (not a code of the community table)"},
        {std::string("A\tBU\t1\tA-1\0", 11), "NUL byte at column 11"},
        {"A\tBU\t1\n\tA-1", "control byte 0x0A at column 7"},
        {"A\tBU\t1\tA-1\x1F", "control byte 0x1F at column 11"},
    };
    for (const Case& c : cases) {
        const street_tsv::ParsedLine parsed = street_tsv::ParseRecordLine(c.line);
        EXPECT_EQ(parsed.error, c.error) << ::testing::PrintToString(c.line);
    }
}

TEST(CppStringLiteral, EscapesWhatACompilerWouldMisread)
{
    struct Case {
        std::string bytes;
        std::string literal;
    };
    // Octal escapes are written with all three digits: 0xF3 is 243 = 3*64 + 6*8 + 3, hence \363,
    // and NUL becomes \000.
    const Case cases[] = {
        {"ABBEY AVE.", "\"ABBEY AVE.\""},
        {"Inset ", "\"Inset \""},
        {"say \"HI\"", "\"say \\\"HI\\\"\""},
        {"A\\B", "\"A\\\\B\""},
        {"?\?=", "\"\\?\\?=\""},  // no trigraph
        {"AA-1\xA5"
         "1",
         "\"AA-1\\2451\""},  // octal escape stops at three digits
        {"BR\xF3L\x83 MS.", "\"BR\\363L\\203 MS.\""},
        {std::string("\0\x7F", 2), "\"\\000\\177\""},
        {"", "\"\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(street_tsv::CppStringLiteral(c.bytes), c.literal) << ::testing::PrintToString(c.bytes);
}

TEST(CppStringLiteral, EveryByteValueReadsBackUnchanged)
{
    std::string all;
    // The counter is an int because a char could not reach 256 to end the loop. The 7 is an octal
    // digit as well, so an escape shorter than three digits would absorb it: byte 1 written as \1
    // before a 7 would read as \17.
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
        all += '7';  // a digit after each byte, where a hex escape would go wrong
    }
    std::string problem;
    const auto decoded = decode_literals(street_tsv::CppStringLiteral(all), &problem);
    ASSERT_EQ(problem, "");
    // The result must be one literal, not several pieces, and the size is asserted before the
    // first element is used.
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0], all);
}

TEST(Convert, AcceptsAMissingFinalNewlineAndReportsTheFirstBadLine)
{
    const street_tsv::Conversion good = street_tsv::Convert(kHeader + "A\tBU\t1\tA-1");
    ASSERT_TRUE(good.Ok()) << good.error;
    const ReadBack back = read_back(good.source);
    ASSERT_EQ(back.problem, "");
    EXPECT_EQ(back.records, (std::vector<std::vector<std::string>>{{"A", "BU", "1", "A-1"}}));

    const street_tsv::Conversion bad = street_tsv::Convert(kHeader + "A\tBU\t1\tA-1\nB\tBU\n\tVA\t1\tA-1\n");
    EXPECT_FALSE(bad.Ok());
    EXPECT_EQ(bad.line, 3u);
    EXPECT_EQ(bad.source, "");
}

// A row reaches the page and the grid by a byte each: a name or page of
// 255 bytes is the first that does not fit, named with its line.
TEST(ConvertToOffsets, TakesTheLongestFieldsARowReachesAndNamesTheFirstPast)
{
    // 254 bytes and the closing NUL make a distance of 255, the largest a byte holds. One byte
    // more would need 256.
    const std::string longest(254, 'N');
    const street_tsv::Conversion fits =
        street_tsv::ConvertToOffsets(kHeader + longest + "\tBU\t" + longest + "\t" + longest + "\n");
    ASSERT_TRUE(fits.Ok()) << fits.error;
    const ReadBack back = read_back_offsets(fits.source);
    ASSERT_EQ(back.problem, "");
    EXPECT_EQ(back.records, (std::vector<std::vector<std::string>>{{longest, "BU", longest, longest}}));

    const std::string good = "A\tBU\t1\tA-1\n";
    const struct {
        std::string input;
        std::size_t line;
        std::string error;
    } cases[] = {
        {kHeader + good + std::string(255, 'N') + "\tBU\t1\tA-1\n", 3, "name of 255 bytes; a row reaches at most 254"},
        {kHeader + "A\tBU\t" + std::string(255, '1') + "\tA-1\n", 2, "page of 255 bytes; a row reaches at most 254"},
        {kHeader + good + "B\tBU\n", 3, "expected 4 TAB-separated fields (name, community, page, grid), found 2"},
    };
    for (const auto& c : cases) {
        const street_tsv::Conversion bad = street_tsv::ConvertToOffsets(c.input);
        EXPECT_EQ(bad.line, c.line) << c.error;
        EXPECT_EQ(bad.error, c.error);
        EXPECT_EQ(bad.source, "");
    }
}

}  // namespace
